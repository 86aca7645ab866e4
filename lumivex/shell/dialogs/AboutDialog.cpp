#include "lumivex/shell/dialogs/AboutDialog.h"

#include "korvo/StringLocalizer.h"
#include "lumivex/shell/App.h"
#include "lumivex/shell/Latin1Text.h"
#include "lumivex/shell/dialogs/DialogFrame.h"

namespace lvx {

namespace {

constexpr int32_t minimumSizeType = 0;

void setChildText(korvo::gui::IWindow& frame, const char* id, const korvo::String& text)
{
    if (const korvo::P<korvo::gui::IWindow> child = frame.findChildByID(latin1(id), true))
        child->setText(text);
}

struct SLibrary {
    const char* name;
    const char* address;
};

// The libraries the program links, with their projects' home pages.
constexpr SLibrary usedLibraries[] = {
    {"FreeImage", "https://freeimage.sourceforge.io"},
    {"Exiv2", "https://exiv2.org"},
    {"libmng", "https://libmng.com"},
    {"wxWidgets", "https://www.wxwidgets.org"},
    {"TinyXML", "http://www.grinninglizard.com/tinyxml"},
    {"GTK", "https://www.gtk.org"},
    {"cairo", "https://www.cairographics.org"},
    {"Pango", "https://pango.gnome.org"},
};

}

CAboutDialog::CAboutDialog(korvo::gui::IWindow* parent) : m_frame(buildDialogFrame(latin1("aboutBox"), parent))
{
    connectDialogButton(*m_frame, "okButton", this, &CAboutDialog::onOk);
    setChildText(*m_frame, "boldText", programLine());
    setChildText(*m_frame, "normalText", libraryList());
    m_frame->fitSizeToContent(minimumSizeType, nullptr);
    m_frame->centerOnOwner();
}

CAboutDialog::~CAboutDialog()
{
    disconnectDialogButton(*m_frame, "okButton", this, &CAboutDialog::onOk);
}

korvo::String CAboutDialog::programLine()
{
    korvo::String line = latin1("Quillomar Lumivex 3, ");
    const korvo::String version = korvo::localize(latin1("lvx.AboutBox.Version"), latin1("Version %VERSION%"));
    line.append(version.replace(latin1("%VERSION%"), IApp::global->getVersionText()));
    line.appendLatin1("\n\n");
    line.appendWide(u"\u00a9 2026 Quillomar. All rights reserved.\n");
    line.appendLatin1("www.quillomar.com\n");
    return line;
}

korvo::String CAboutDialog::libraryList()
{
    korvo::String list = korvo::localize(latin1("lvx.AboutBox.UseLibraries"),
                                         latin1("This program uses the following software libraries:"));
    list.appendLatin1("\n");
    for (const SLibrary& library : usedLibraries) {
        list.appendLatin1(library.name);
        list.appendLatin1(" (");
        list.appendLatin1(library.address);
        list.appendLatin1(")\n");
    }
    return list;
}

void CAboutDialog::onOk(korvo::IBase*)
{
    m_frame->endModal(1);
}

}
