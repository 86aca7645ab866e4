// The folder tree's implementation: makes the tree control when the host
// window asks for it, fills it lazily from the file-system manager, keeps
// the icons in the control's image list, and answers the controller.
//
// Every handler of the control's events catches the errors it meets (a
// folder that cannot be read, say): they must not cross the display's C
// frames. Each is logged, and reported through the application when there
// is one; the item it was reading stays unread, so that opening it again
// tries again. GUI thread only.
#pragma once

#include "lumivex/mainwindow/foldertree/FolderTreeController.h"
#include "lumivex/shell/wx/WXContainer.h"

#include "korvo/Callbacks.h"
#include "korvo/Errors.h"
#include "korvo/FileSystem.h"
#include "korvo/Object.h"
#include "korvo/SimpleHashTable.h"
#include "korvo/String.h"
#include "korvo/URI.h"
#include "korvo/gui/window/Window.h"

#include <cstdint>
#include <optional>
#include <wx/event.h>
#include <wx/treebase.h>

class wxImageList;
class wxKeyEvent;
class wxSizeEvent;
class wxTreeEvent;

namespace lvx {

class CFolderTreeController::CImpl : public wxEvtHandler,
                                     public korvo::CObject,
                                     public CWXContainer::IInnerWindowManager {
public:
    // Colours are 0x00BBGGRR.
    CImpl(int32_t textColor, int32_t backColor, CFolderTreeController* controller);
    ~CImpl() override;
    CImpl(const CImpl&) = delete;
    CImpl& operator=(const CImpl&) = delete;

    // CWXContainer::IInnerWindowManager
    wxWindow* createInnerWindow(wxWindow* parent) override;
    void destroyInnerWindow(wxWindow* window) override;

    void refresh();
    korvo::P<korvo::IURI> getSelectedURI(bool anyScheme);
    bool selectURI(const korvo::IURI* uri);
    korvo::CCallbackRecord*& getSelectionCallbacks();

    // The controller goes: no callbacks from now on.
    void clearController();
    // The window whose parent gets the control's keys (not kept).
    void setKeyWindow(korvo::gui::IWindow* window);
    // Null while the host window has no control.
    CMyTreeCtrl* getTreeControl() const;

private:
    CItemData* dataOf(const wxTreeItemId& item) const;
    void fillRoot();
    void fillChildren(const wxTreeItemId& item, bool refresh);
    wxTreeItemId addTreeItem(korvo::IFileObject* object, int32_t order, const wxTreeItemId& parent,
                             const wxTreeItemId* previous);
    wxTreeItemId updateOrInsertChild(korvo::IFileObject* object, int32_t order, const wxTreeItemId& parent,
                                     const wxTreeItemId* previous);
    wxTreeItemId findChild(const wxTreeItemId& parent, const korvo::String& uriText) const;
    void setItemData(const wxTreeItemId& item, CItemData& data, korvo::IFileObject* object, int32_t order,
                     const korvo::String& label, const wxTreeItemId& parent);
    int getIconIndex(const korvo::IURI* iconURI, int defaultIndex);
    bool hasFileParent(const korvo::IURI* uri, const wxTreeItemId& parent) const;
    void readOpenLevels(const wxTreeItemId& item);
    // A closed folder that was read, read again by a refresh: its levels
    // are forgotten, whether it has subfolders is kept.
    void readClosedFolder(const wxTreeItemId& item);
    // The top of the selection in the control's view; none when it is not
    // wholly in view.
    std::optional<int> selectionTopInView() const;
    // Scrolls the selection, read again, to that top in the view.
    void keepSelectionAt(int top);

    void onItemExpanding(wxTreeEvent& event);
    void onItemCollapsing(wxTreeEvent& event);
    void onItemCollapsed(wxTreeEvent& event);
    void onSelChanged(wxTreeEvent& event);
    void onSize(wxSizeEvent& event);
    void onKeyDown(wxKeyEvent& event);
    void onKeyUp(wxKeyEvent& event);
    void forwardKey(wxKeyEvent& event, bool keyDown);
    // Reads the item's children for a handler; on an error, reports it and
    // leaves the item unread, without children but with its button, so that
    // opening it again tries again. False after an error.
    bool fillForHandler(const wxTreeItemId& item);
    // Runs a handler's work; an error is reported and goes no further.
    template <class Work>
    bool guarded(Work&& work);
    void reportHandlerError(const korvo::CException& error);

    korvo::TSimpleHashTable<korvo::String, int> m_iconCache{0.8, 2.0};
    int32_t m_textColor;
    int32_t m_backColor;
    CMyTreeCtrl* m_treeControl = nullptr;
    wxImageList* m_imageList = nullptr;
    int m_defaultSelectedIconIndex = -1;
    int m_defaultNormalIconIndex = -1;
    wxTreeItemId m_collapsingItem;
    // The selection was made while the control had no height: it is
    // scrolled into view when the control gets one.
    bool m_showSelectionWhenSized = false;
    korvo::CCallbackRecord* m_selectionCallbacks = nullptr;
    CFolderTreeController* m_controller;
    korvo::gui::IWindow* m_keyWindow = nullptr;

    wxDECLARE_ABSTRACT_CLASS(CImpl);
};

}
