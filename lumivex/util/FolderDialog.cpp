/*
 * Creates folder dialogs through the window system's registered factory, and turns its absence
 * into an error that can be shown to the user.
 */
#include "lumivex/util/FolderDialog.h"

#include "korvo/Errors.h"
#include "korvo/StringLocalizer.h"

namespace lvx {

korvo::P<korvo::gui::IFolderDialog> createFolderDialog(const korvo::String& text)
{
    // A copy, so the package's stop cannot free the factory meanwhile.
    const korvo::P<korvo::gui::IFolderDialogFactory> factory = korvo::gui::folderDialogFactory;
    // Tested on each call, because the factory is there only while its package runs.
    if (!factory)
        throw korvo::CError(korvo::localize(korvo::String::fromLatin1Literal("korvo.gui.folderDialogFactoryMissing"),
                                            korvo::String::fromLatin1Literal("Folder dialogs are not available.")));
    return factory->createFolderDialog(text);
}

}
