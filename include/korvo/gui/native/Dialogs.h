// The native file, folder and message-box dialogs and their factories: the
// layer's open and save dialogs, folder browser and message box, shown
// modally over the owner's window. GUI thread only.
#pragma once

#include "korvo/Object.h"
#include "korvo/gui/window/FileDialog.h"
#include "korvo/gui/window/FolderDialog.h"
#include "korvo/gui/window/MessageBox.h"
#include "korvo/gui/window/Window.h"
#include "winapi/user32.h"

#include <string>
#include <vector>

namespace korvo::gui::win32 {

// The owner of a dialog, held or not.
class CDialogOwner {
public:
    // With `keep` false nothing here retains the window, so the caller must keep it alive for as
    // long as the dialog may still use it.
    void set(IWindow* owner, bool keep);
    IWindow* get() const { return m_owner; }
    // The window of the owner's host core when that is native, else null.
    HWND handle() const;

private:
    // The pointer that get answers whether or not the window is kept. It is raw and does not
    // extend the window's life.
    IWindow* m_owner = nullptr;
    // Only holds the reference; get never reads it. It has to change together with m_owner:
    // dropping it alone could leave m_owner pointing at a destroyed window.
    P<IWindow> m_kept;
};

class CFileDialog : public CObject, public virtual IFileDialog {
public:
    CFileDialog(int32_t mode, int32_t options, const IURI* file, const String& defaultExtension,
                const IURI* initialFolder);

    // Suits a window that itself holds this dialog: with setOwner the two would retain each other
    // and neither would be freed.
    void setOwnerFrail(IWindow* owner) override { m_owner.set(owner, false); }
    void setOwner(IWindow* owner) override { m_owner.set(owner, true); }
    IWindow* getOwner() override { return m_owner.get(); }
    void setMode(int32_t mode) override { m_mode = mode; }
    int32_t getMode() override { return m_mode; }
    void setOptions(int32_t options) override { m_options = options; }
    int32_t getOptions() override { return m_options; }
    void addFilter(IFileDialogFilter* filter) override;
    void insertFilter(int32_t index, IFileDialogFilter* filter) override;
    void removeFilter(IFileDialogFilter* filter) override;
    void removeFilterAt(int32_t index) override;
    void removeAllFilters() override { m_filters.clear(); }
    int32_t getFilterCount() override { return static_cast<int32_t>(m_filters.size()); }
    // The answer carries its own reference, so the filter stays valid for the caller even after it
    // is removed from the list.
    P<IFileDialogFilter> getFilter(int32_t index) override;
    P<IEnum> enumFilters() override;
    // Stored without a check against the filter count, so it may be set before the filters are
    // added. It also survives removeAllFilters: after 2 is set and the list is emptied,
    // getFilterIndex still answers 2 while getFilterCount answers 0.
    void setFilterIndex(int32_t index) override { m_filterIndex = index; }
    int32_t getFilterIndex() override { return m_filterIndex; }
    void setDefaultExtension(const String& extension) override { m_defaultExtension = extension; }
    String getDefaultExtension() override { return m_defaultExtension; }
    void setInitialFolder(const IURI* folder) override;
    P<IURI> getInitialFolder() override { return m_initialFolder; }
    void setFile(const IURI* file) override;
    P<IURI> getFile() override { return m_file; }
    P<IEnum> enumSelectedFiles() override;
    // Modal: it returns only once the dialog is closed, and other window handlers can run
    // meanwhile. An owner set with setOwnerFrail must survive those too.
    bool show() override;

private:
    // The filter list in the dialog's form; empty without filters.
    std::u16string filterText();
    // Reads the chosen folder and files back from the name buffer.
    void takeChoice(const std::vector<char16_t>& names, WORD fileOffset);

    CDialogOwner m_owner;
    // Has no default, like m_options, so every constructor must set both before a getter reads
    // them.
    int32_t m_mode;
    int32_t m_options;
    int32_t m_filterIndex = 0;
    std::vector<P<IFileDialogFilter>> m_filters;
    String m_defaultExtension;
    P<IURI> m_initialFolder;
    P<IURI> m_file;
    // Separate from m_file, which has room for one file, because a single choice can bring
    // several.
    std::vector<P<IURI>> m_selectedFiles;
};

class CFolderDialog : public CObject, public virtual IFolderDialog {
public:
    explicit CFolderDialog(const String& title) : m_title(title) {}

    void setOwnerFrail(IWindow* owner) override { m_owner.set(owner, false); }
    void setOwner(IWindow* owner) override { m_owner.set(owner, true); }
    IWindow* getOwner() override { return m_owner.get(); }
    void setTitle(const String& title) override { m_title = title; }
    String getTitle() override { return m_title; }
    void setFolder(const IURI* folder) override;
    // Null on a new dialog, since the constructor takes only the title.
    P<IURI> getFolder() override { return m_folder; }
    bool show() override;

private:
    CDialogOwner m_owner;
    String m_title;
    P<IURI> m_folder;
};

class CMessageBox : public CObject, public virtual IMessageBox {
public:
    // Title comes before text and icon before buttons; each pair shares a type, so swapped
    // arguments still compile.
    CMessageBox(const String& title, const String& text, int32_t iconKind, int32_t buttonSet);

    void setOwnerFrail(IWindow* owner) override { m_owner.set(owner, false); }
    void setOwner(IWindow* owner) override { m_owner.set(owner, true); }
    IWindow* getOwner() override { return m_owner.get(); }
    void setText(const String& text) override { m_text = text; }
    String getText() override { return m_text; }
    void setTitle(const String& title) override { m_title = title; }
    String getTitle() override { return m_title; }
    void setIcon(int32_t iconKind) override { m_icon = iconKind; }
    int32_t getIcon() override { return m_icon; }
    void setButtons(int32_t buttonSet) override { m_buttons = buttonSet; }
    int32_t getButtons() override { return m_buttons; }
    int32_t show() override;
    // Shows nothing. No setter resets the stored result, so after a change of text or buttons it
    // still belongs to the previous show.
    int32_t getResult() override { return m_result; }

private:
    CDialogOwner m_owner;
    String m_title;
    String m_text;
    int32_t m_icon;
    int32_t m_buttons;
    // -1 stands for "not shown yet".
    int32_t m_result = -1;
};

class CFileDialogFactory : public CObject, public virtual IFileDialogFactory {
public:
    // Same parameters in the same order as CFileDialog's constructor. There is none for the owner,
    // so the caller sets it on the dialog before show.
    P<IFileDialog> createFileDialog(int32_t mode, int32_t options, const IURI* file, const String& defaultExtension,
                                    const IURI* initialFolder) override;
};

class CFolderDialogFactory : public CObject, public virtual IFolderDialogFactory {
public:
    P<IFolderDialog> createFolderDialog(const String& text) override;
};

class CMessageBoxFactory : public CObject, public virtual IMessageBoxFactory {
public:
    P<IMessageBox> createMessageBox(const String& title, const String& text, int32_t iconKind,
                                    int32_t buttonSet) override;
    // Takes the owner directly and answers the result itself, so the caller has no dialog object
    // to configure or keep.
    int32_t showMessageBox(IWindow* owner, const String& title, const String& text, int32_t iconKind,
                           int32_t buttonSet) override;
};

}
