/*
 * Detects that a folder of the disk has gone and tells the user so in a message box.
 * toldFolderOfFileGone joins the two steps: it takes the folder of a file, tests it with
 * isVanishedFolder and shows the box only when that is true.
 */
#include "lumivex/mainwindow/foldertree/FolderNotAvailable.h"

#include "korvo/StringLocalizer.h"
#include "korvo/System.h"
#include "korvo/gui/window/MessageBox.h"

namespace lvx {

bool isVanishedFolder(const korvo::IURI& folder)
{
    // Other schemes give false without a look at the disk, so a shell object or a camera does not
    // count as vanished.
    return folder.hasScheme(korvo::String("file")) && !korvo::requireSystem()->folderExists(&folder);
}

void showFolderNotAvailable(korvo::gui::IWindow* owner, const korvo::IURI& folder)
{
    korvo::String text =
        korvo::localize(korvo::String("lvx.folderNotShown.text"), korvo::String("This folder cannot be shown:"));
    text.appendLatin1("\n\n");
    text.append(folder.hasScheme(korvo::String("file")) ? korvo::uriToNativePath(&folder, false) : folder.getText());
    korvo::gui::showMessageBox(
        owner, korvo::localize(korvo::String("lvx.folderNotShown.title"), korvo::String("Folder not available")),
        text, korvo::gui::messageBoxError, korvo::gui::messageBoxOk);
}

bool toldFolderOfFileGone(korvo::gui::IWindow* owner, const korvo::IURI* file)
{
    const korvo::P<korvo::IURI> folder = file ? file->getFolderURI() : nullptr;
    if (!folder || !isVanishedFolder(*folder))
        return false;
    showFolderNotAvailable(owner, *folder);
    return true;
}

}
