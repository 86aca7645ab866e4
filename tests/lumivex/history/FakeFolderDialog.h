// A folder dialog that answers with the folder the test chose, or cancels
// when it has none, and the factory that hands it out while it is the
// global one.
#pragma once

#include "korvo/Object.h"
#include "korvo/System.h"
#include "korvo/gui/window/FolderDialog.h"

#include "support/StringText.h"

#include <string>
#include <utility>

namespace historytest {

class CFakeFolderDialog : public korvo::CObject, public korvo::gui::IFolderDialog {
public:
    void setOwnerFrail(korvo::gui::IWindow*) override {}
    void setOwner(korvo::gui::IWindow*) override {}
    korvo::gui::IWindow* getOwner() override { return nullptr; }
    void setFolder(const korvo::IURI* folder) override
    {
        openedAt = testsupport::utf8(korvo::uriToNativePath(folder, false));
    }
    void setTitle(const korvo::String& text) override { title = testsupport::utf8(text); }
    korvo::String getTitle() override { return testsupport::fromUtf8(title); }
    bool show() override { return chosen != nullptr; }
    korvo::P<korvo::IURI> getFolder() override { return chosen; }

    korvo::P<korvo::IURI> chosen;
    std::string openedAt;
    std::string title;
};

class CFakeFolderDialogFactory : public korvo::CObject, public korvo::gui::IFolderDialogFactory {
public:
    korvo::P<korvo::gui::IFolderDialog> createFolderDialog(const korvo::String&) override
    {
        ++created;
        return dialog;
    }

    korvo::P<CFakeFolderDialog> dialog = korvo::adopt(new CFakeFolderDialog);
    int32_t created = 0;
};

// The fake factory as the global one for the object's lifetime.
class ScopedFakeFolderDialogs {
public:
    ScopedFakeFolderDialogs() : m_previous(std::exchange(korvo::gui::folderDialogFactory, factory)) {}
    ~ScopedFakeFolderDialogs() { korvo::gui::folderDialogFactory = std::move(m_previous); }
    ScopedFakeFolderDialogs(const ScopedFakeFolderDialogs&) = delete;
    ScopedFakeFolderDialogs& operator=(const ScopedFakeFolderDialogs&) = delete;

    const korvo::P<CFakeFolderDialogFactory> factory = korvo::adopt(new CFakeFolderDialogFactory);

private:
    korvo::P<korvo::gui::IFolderDialogFactory> m_previous;
};

}
