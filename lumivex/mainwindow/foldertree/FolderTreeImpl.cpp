/*
 * Fills and refreshes the tree control of the folder pane and reacts to its events. Items hang
 * below a hidden root, and each carries a CItemData with its URI, a loaded flag and its sort keys.
 * fillChildren reads one level through the file-system manager; the event handlers, selectURI and
 * refresh all build on it. Handlers report errors themselves, whereas selectURI and the reading of
 * open levels let them reach the caller. destroyInnerWindow sets m_treeControl to null, so code
 * that may run later tests it first.
 */
#include "lumivex/mainwindow/foldertree/FolderTreeImpl.h"

#include "lumivex/mainwindow/foldertree/FolderNotAvailable.h"
#include "lumivex/mainwindow/foldertree/FolderTreeCtrl.h"
#include "lumivex/mainwindow/foldertree/FolderTreeItemData.h"
#include "lumivex/shell/App.h"
#include "lumivex/shell/wx/WXKeyCodes.h"
#include "lumivex/util/ExceptionLog.h"
#include "lumivex/util/XmlTools.h"

#include "korvo/Cast.h"
#include "korvo/Enumerations.h"
#include "korvo/Errors.h"
#include "korvo/FileSystemManager.h"
#include "korvo/gui/draw/IconFactory.h"
#include "korvo/gui/native/draw/Win32Handles.h"
#include "winapi/linux.h"

#include <exception>
#include <optional>
#include <wx/bitmap.h>
#include <wx/gdicmn.h>
#include <wx/image.h>
#include <wx/imaglist.h>
#include <wx/treectrl.h>

namespace lvx {

using korvo::P;
using korvo::String;

namespace {

constexpr int iconSize = 16;

const String fileScheme()
{
    return String("file");
}

// The returned reference rests on the global's own hold on the manager, so use it at once and do
// not store it.
korvo::IFileSystemManager& fileSystemManager()
{
    const P<korvo::IFileSystemManager> manager = korvo::IFileSystemManager::global;
    if (!manager)
        throw korvo::CError(String("There is no file-system manager."));
    return *manager;
}

wxColour colourOf(int32_t bgr)
{
    const korvo::CColor colour(static_cast<uint32_t>(bgr));
    return wxColour(colour.getRed(), colour.getGreen(), colour.getBlue(), wxALPHA_OPAQUE);
}

// A library bitmap of the icon's image at the image list's size; an invalid
// one when the display cannot show the image.
wxBitmap bitmapOfIcon(korvo::gui::IIcon* icon)
{
    const auto* native = korvo::mustCast<korvo::gui::win32::IWin32Icon>(icon);
    _GdkPixbuf* pixbuf = native ? winapi::iconPixbuf(native->getHIcon()) : nullptr;
    if (!pixbuf)
        return wxBitmap();
    // The bitmap takes the pixel buffer over.
    wxBitmap bitmap(pixbuf);
    // The image list holds images of 16 by 16 pixels, so an icon of another size is scaled by way
    // of a wxImage.
    if (bitmap.GetWidth() == iconSize && bitmap.GetHeight() == iconSize)
        return bitmap;
    return wxBitmap(bitmap.ConvertToImage().Scale(iconSize, iconSize, wxIMAGE_QUALITY_HIGH));
}

}

CFolderTreeController::CImpl::CImpl(int32_t textColor, int32_t backColor, CFolderTreeController* controller)
    : m_textColor(textColor)
    , m_backColor(backColor)
    , m_controller(controller)
{
}

CFolderTreeController::CImpl::~CImpl()
{
    korvo::clearCallbacks(m_selectionCallbacks);
    m_iconCache.clear();
}

wxWindow* CFolderTreeController::CImpl::createInnerWindow(wxWindow* parent)
{
    m_treeControl = new CMyTreeCtrl(parent);
    m_treeControl->SetBackgroundColour(colourOf(m_backColor));
    m_treeControl->SetForegroundColour(colourOf(m_textColor));
    m_imageList = new wxImageList(iconSize, iconSize, true, 1);
    // The control deletes the list with itself.
    m_treeControl->AssignImageList(m_imageList);
    // Cached indexes point into the image list of an earlier control. The new list starts empty,
    // so the cache and the default indexes start again with it.
    m_iconCache.clear();
    m_defaultSelectedIconIndex = -1;
    m_defaultNormalIconIndex = -1;
    m_collapsingItem = wxTreeItemId();
    m_showSelectionWhenSized = false;
    // The handlers are bound before fillRoot runs, because its Expand of the first item must reach
    // onItemExpanding, which reads that item's children.
    m_treeControl->Bind(wxEVT_TREE_ITEM_EXPANDING, &CImpl::onItemExpanding, this);
    m_treeControl->Bind(wxEVT_TREE_ITEM_COLLAPSING, &CImpl::onItemCollapsing, this);
    m_treeControl->Bind(wxEVT_TREE_ITEM_COLLAPSED, &CImpl::onItemCollapsed, this);
    m_treeControl->Bind(wxEVT_TREE_SEL_CHANGED, &CImpl::onSelChanged, this);
    m_treeControl->Bind(wxEVT_SIZE, &CImpl::onSize, this);
    m_treeControl->Bind(wxEVT_KEY_DOWN, &CImpl::onKeyDown, this);
    m_treeControl->Bind(wxEVT_KEY_UP, &CImpl::onKeyUp, this);
    // Called while the host window makes its core: an error must not leave
    // a control that nobody owns.
    try {
        fillRoot();
    } catch (const korvo::CException& error) {
        reportHandlerError(error);
    } catch (const std::exception& error) {
        reportHandlerError(korvo::CError(String::fromLatin1(error.what())));
    }
    return m_treeControl;
}

void CFolderTreeController::CImpl::destroyInnerWindow(wxWindow* window)
{
    if (window == m_treeControl) {
        // The pointers are dropped before Destroy, so that handlers which still run while the
        // window goes, such as onSelChanged, find null and return.
        m_treeControl = nullptr;
        m_imageList = nullptr;
        m_collapsingItem = wxTreeItemId();
        m_showSelectionWhenSized = false;
    }
    window->Destroy();
}

// Called from the controller's destructor; from then on onSelChanged runs no selection callbacks.
void CFolderTreeController::CImpl::clearController()
{
    m_controller = nullptr;
}

void CFolderTreeController::CImpl::setKeyWindow(korvo::gui::IWindow* window)
{
    m_keyWindow = window;
}

CFolderTreeController::CMyTreeCtrl* CFolderTreeController::CImpl::getTreeControl() const
{
    return m_treeControl;
}

korvo::CCallbackRecord*& CFolderTreeController::CImpl::getSelectionCallbacks()
{
    return m_selectionCallbacks;
}

// The caller makes sure that m_treeControl is set. An invalid item gives null, and so does the
// hidden root, which is made without data; fillChildren and readOpenLevels tell the root from a
// folder by that null.
CFolderTreeController::CItemData* CFolderTreeController::CImpl::dataOf(const wxTreeItemId& item) const
{
    return item.IsOk() ? static_cast<CItemData*>(m_treeControl->GetItemData(item)) : nullptr;
}

void CFolderTreeController::CImpl::fillRoot()
{
    const wxTreeItemId root = m_treeControl->AddRoot(wxEmptyString);
    fillChildren(root, false);
    wxTreeItemIdValue cookie;
    // The first child is asked for after fillChildren has sorted the level. With no top-level
    // objects it is invalid and nothing is opened.
    const wxTreeItemId first = m_treeControl->GetFirstChild(root, cookie);
    if (first.IsOk())
        m_treeControl->Expand(first);
}

// Reads one level below an item. Without refresh each listed object is appended, so the item must
// have no children yet. With refresh, children are matched by URI text. Say the tree shows A and B
// and the disk now lists B and C: both seen flags are cleared, B is updated and marked, C is
// inserted and marked, and A, still unmarked, is deleted. An exception midway leaves the level
// half done and the item's own loaded flag as it was.
void CFolderTreeController::CImpl::fillChildren(const wxTreeItemId& item, bool refresh)
{
    CItemData* data = dataOf(item);
    wxTreeItemIdValue cookie;
    if (refresh) {
        for (wxTreeItemId child = m_treeControl->GetFirstChild(item, cookie); child.IsOk();
             child = m_treeControl->GetNextSibling(child)) {
            if (CItemData* childData = dataOf(child))
                childData->seen = false;
        }
    }
    korvo::IFileSystemManager& manager = fileSystemManager();
    int32_t order = 0;
    wxTreeItemId previous;
    const auto take = [&](korvo::IFileObject* object) {
        if (refresh)
            previous = updateOrInsertChild(object, order, item, &previous);
        else
            addTreeItem(object, order, item, nullptr);
        ++order;
    };
    // An item with data lists its folder through the shell cursor. Entries that are skipped use up
    // no order number, so the numbers of the items taken run on without gaps. The root takes the
    // manager's root objects instead.
    if (data) {
        const P<korvo::IFileObjectCursor> cursor = manager.getShellFolderCursor(data->uri.get());
        while (cursor->next()) {
            if (cursor->isFolder() && cursor->isFileSystemAncestor())
                take(cursor.get());
        }
    } else {
        const P<korvo::IConstEnum> roots = manager.getRootObjects();
        while (roots->hasMoreElements()) {
            const P<korvo::IURI> uri = korvo::nextAs<korvo::IURI>(roots);
            const P<korvo::IFileObject> object = manager.getFileObject(uri.get());
            take(object.get());
        }
    }
    if (refresh) {
        wxTreeItemId child = m_treeControl->GetFirstChild(item, cookie);
        while (child.IsOk()) {
            // The next sibling is fetched before Delete, because a deleted item can no longer lead
            // to it.
            const wxTreeItemId next = m_treeControl->GetNextSibling(child);
            const CItemData* childData = dataOf(child);
            if (childData && !childData->seen)
                m_treeControl->Delete(child);
            child = next;
        }
    }
    // An empty level loses its button here, which corrects the guess that setItemData made from
    // mayHaveSubFolders.
    if (order == 0)
        m_treeControl->SetItemHasChildren(item, false);
    else
        m_treeControl->SortChildren(item);
    // Set only once the whole level is in place, so an item whose first reading failed still
    // counts as unread.
    if (data)
        data->loaded = true;
}

wxTreeItemId CFolderTreeController::CImpl::addTreeItem(korvo::IFileObject* object, int32_t order,
                                                       const wxTreeItemId& parent, const wxTreeItemId* previous)
{
    // The name and the icons are fetched before the item is inserted, so an error in fetching them
    // leaves no item behind.
    const String name = object->getName();
    const P<korvo::IURI> openedIcon = object->getIcon(true);
    const int selectedIndex = getIconIndex(openedIcon.get(), m_defaultSelectedIconIndex);
    const P<korvo::IURI> normalIcon = object->getIcon(false);
    const int normalIndex = getIconIndex(normalIcon.get(), m_defaultNormalIconIndex);
    const wxString text = toWxString(name);
    const wxTreeItemId item = previous
        ? m_treeControl->InsertItem(parent, *previous, text, normalIndex, selectedIndex)
        : m_treeControl->AppendItem(parent, text, normalIndex, selectedIndex);
    auto* data = new CItemData(object->getURI());
    // The control takes ownership of the data and deletes it together with the item.
    m_treeControl->SetItemData(item, data);
    setItemData(item, *data, object, order, name, parent);
    return item;
}

// Keeps an existing item and changes it in place, so that its children, its open state and the
// selection survive a refresh; only an unknown URI gets a new item, placed after the previous one.
// The seen mark set at the end saves the child from the clean-up in fillChildren.
wxTreeItemId CFolderTreeController::CImpl::updateOrInsertChild(korvo::IFileObject* object, int32_t order,
                                                               const wxTreeItemId& parent,
                                                               const wxTreeItemId* previous)
{
    const P<korvo::IURI> uri = object->getURI();
    wxTreeItemId item = findChild(parent, uri->getText());
    if (!item.IsOk()) {
        item = addTreeItem(object, order, parent, previous);
    } else {
        const String name = object->getName();
        const P<korvo::IURI> openedIcon = object->getIcon(true);
        const P<korvo::IURI> normalIcon = object->getIcon(false);
        m_treeControl->SetItemText(item, toWxString(name));
        m_treeControl->SetItemImage(item, getIconIndex(normalIcon.get(), m_defaultNormalIconIndex),
                                    wxTreeItemIcon_Normal);
        m_treeControl->SetItemImage(item, getIconIndex(openedIcon.get(), m_defaultSelectedIconIndex),
                                    wxTreeItemIcon_Selected);
        setItemData(item, *dataOf(item), object, order, name, parent);
    }
    dataOf(item)->seen = true;
    return item;
}

// Stores what sorting and later readings need. A folder that cannot have subfolders counts as read
// at once, so opening or selecting it reads nothing. If a later refresh finds that it may have
// some, loaded stays true, and readOpenLevels then reads the closed folder to learn whether the
// button is deserved.
void CFolderTreeController::CImpl::setItemData(const wxTreeItemId& item, CItemData& data, korvo::IFileObject* object,
                                               int32_t order, const String& label, const wxTreeItemId& parent)
{
    const bool mayHaveSubFolders = object->mayHaveSubFolders();
    // An item read already stays read.
    if (!mayHaveSubFolders)
        data.loaded = true;
    data.mayHaveSubFolders = mayHaveSubFolders;
    data.order = order;
    data.label = label;
    data.sortByName = hasFileParent(data.uri.get(), parent);
    // The button shows before the children are read.
    m_treeControl->SetItemHasChildren(item, mayHaveSubFolders);
}

// Looks at direct children only and compares whole URI texts. An invalid item means that there is
// no match.
wxTreeItemId CFolderTreeController::CImpl::findChild(const wxTreeItemId& parent, const String& uriText) const
{
    wxTreeItemIdValue cookie;
    for (wxTreeItemId child = m_treeControl->GetFirstChild(parent, cookie); child.IsOk();
         child = m_treeControl->GetNextSibling(child)) {
        const CItemData* data = dataOf(child);
        if (data && data->uri->getText() == uriText)
            return child;
    }
    return wxTreeItemId();
}

// Loads each icon once and afterwards answers from m_iconCache. A failed load is logged and not
// cached, so the next request tries again, and the caller gets defaultIndex. While the defaults
// are -1, as createInnerWindow sets them, such an item has no image, but the reading of its level
// goes on.
int CFolderTreeController::CImpl::getIconIndex(const korvo::IURI* iconURI, int defaultIndex)
{
    if (!iconURI)
        return defaultIndex;
    const String key = iconURI->getText();
    int index = -1;
    if (m_iconCache.get(key, index))
        return index;
    try {
        const P<korvo::gui::IIconFactory> factory = korvo::gui::iconFactory;
        if (!factory)
            throw korvo::CError(String("There is no icon factory."));
        const P<korvo::gui::IIcon> icon = factory->loadIcon(iconURI);
        const wxBitmap bitmap = bitmapOfIcon(icon.get());
        if (bitmap.IsOk())
            index = m_imageList->Add(bitmap);
    } catch (const korvo::CException& error) {
        const String label("loading folder tree icon");
        if (const P<IApp> app = IApp::global)
            app->logException(error, label);
        else
            logException(error, label);
    }
    if (index == -1)
        return defaultIndex;
    m_iconCache.put(key, index);
    return index;
}

// Decides sortByName: true when the item and its parent both have the scheme "file". A disk folder
// below a shell object of another scheme, or directly below the root, keeps its listing order.
bool CFolderTreeController::CImpl::hasFileParent(const korvo::IURI* uri, const wxTreeItemId& parent) const
{
    if (!uri || !uri->hasScheme(fileScheme()) || !parent.IsOk())
        return false;
    const CItemData* parentData = dataOf(parent);
    return parentData && parentData->uri->hasScheme(fileScheme());
}

// Runs the work of an event handler and reports its exceptions, so that they do not pass into the
// library's event loop. False tells the handler that the work was cut short.
template <class Work>
bool CFolderTreeController::CImpl::guarded(Work&& work)
{
    try {
        work();
        return true;
    } catch (const korvo::CException& error) {
        reportHandlerError(error);
    } catch (const std::exception& error) {
        reportHandlerError(korvo::CError(String::fromLatin1(error.what())));
    }
    return false;
}

void CFolderTreeController::CImpl::reportHandlerError(const korvo::CException& error)
{
    const String label("reading the folder tree");
    if (const P<IApp> app = IApp::global)
        app->reportError(error, label, nullptr);
    else
        logException(error, label);
}

bool CFolderTreeController::CImpl::fillForHandler(const wxTreeItemId& item)
{
    if (guarded([&] { fillChildren(item, false); }))
        return true;
    // The error report ran in between, so the control is looked for again before it is touched.
    if (m_treeControl) {
        // Half a reading would be appended to on the next try.
        m_treeControl->DeleteChildren(item);
        // The item is still unread, and the button lets the user open it for another try.
        m_treeControl->SetItemHasChildren(item, true);
    }
    return false;
}

// Reads an unread item while its expansion is still pending, so that the children are there when
// it opens. The veto keeps an item that could not be read closed and unread, and the next attempt
// reads it again.
void CFolderTreeController::CImpl::onItemExpanding(wxTreeEvent& event)
{
    const wxTreeItemId item = event.GetItem();
    const CItemData* data = m_treeControl ? dataOf(item) : nullptr;
    if (!data || data->loaded)
        return;
    if (isVanishedFolder(*data->uri)) {
        event.Veto();
        guarded([&] { showFolderNotAvailable(nullptr, *data->uri); });
        return;
    }
    if (!fillForHandler(item))
        event.Veto();
}

// Remembers the item until its collapsed event. Should the selection move to it in between,
// onSelChanged would otherwise open the very item that is being closed.
void CFolderTreeController::CImpl::onItemCollapsing(wxTreeEvent& event)
{
    m_collapsingItem = event.GetItem();
}

void CFolderTreeController::CImpl::onItemCollapsed(wxTreeEvent& event)
{
    if (event.GetItem() == m_collapsingItem)
        m_collapsingItem = wxTreeItemId();
}

// Works in a fixed order: read the selected item if it is unread, run the callbacks, then open the
// item. Because the reading comes first, the Expand at the end finds loaded set and
// onItemExpanding does not read a second time. The callbacks run even when the reading failed or
// the item is not selected.
void CFolderTreeController::CImpl::onSelChanged(wxTreeEvent& event)
{
    const wxTreeItemId item = event.GetItem();
    if (!m_treeControl)
        return;
    const bool selected = item.IsOk() && m_treeControl->IsSelected(item);
    bool readable = true;
    if (selected) {
        const CItemData* data = dataOf(item);
        // A folder that went away is told by whoever shows the selection.
        if (data && !data->loaded)
            readable = !isVanishedFolder(*data->uri) && fillForHandler(item);
    }
    if (m_controller) {
        IFolderTreeController* controller = m_controller;
        guarded([&] { korvo::callCallbacks(m_selectionCallbacks, controller); });
    }
    // A callback may have taken the control away; a folder that could not
    // be read is not tried again at once.
    if (m_treeControl && selected && readable && item != m_collapsingItem && !m_treeControl->IsExpanded(item))
        m_treeControl->Expand(item);
}

void CFolderTreeController::CImpl::onKeyDown(wxKeyEvent& event)
{
    forwardKey(event, true);
}

void CFolderTreeController::CImpl::onKeyUp(wxKeyEvent& event)
{
    forwardKey(event, false);
}

void CFolderTreeController::CImpl::forwardKey(wxKeyEvent& event, bool keyDown)
{
    if (m_keyWindow)
        guarded([&] { dispatchWxKeyEvent(event, keyDown, m_keyWindow); });
    // The control keeps its own keys too: the arrows move in the tree.
    event.Skip();
}

korvo::P<korvo::IURI> CFolderTreeController::CImpl::getSelectedURI(bool anyScheme)
{
    if (!m_treeControl)
        return nullptr;
    const CItemData* data = dataOf(m_treeControl->GetSelection());
    if (!data || (!anyScheme && !data->uri->hasScheme(fileScheme())))
        return nullptr;
    return data->uri;
}

// Walks down from the root along the chain from getObjectPath and looks in each level for the
// child with the link's URI text. For a chain of desktop, drive and Photos it finds the desktop
// among the root's children, reads the desktop's level and then the drive's if they are unread,
// and selects Photos, whose own children are left to onSelChanged. On false the levels read so far
// stay in the tree, and the target is not selected.
bool CFolderTreeController::CImpl::selectURI(const korvo::IURI* uri)
{
    // A folder that is selected already needs no reading, and its callbacks are not run again.
    const P<korvo::IURI> selected = getSelectedURI(true);
    if (selected && uri && selected->getText() == uri->getText())
        return true;
    if (!uri) {
        if (m_treeControl)
            m_treeControl->Unselect();
        return true;
    }
    if (!m_treeControl)
        return false;
    const P<korvo::IConstEnum> chain = fileSystemManager().getObjectPath(uri);
    wxTreeItemId item = m_treeControl->GetRootItem();
    bool any = false;
    while (chain->hasMoreElements()) {
        const P<korvo::IURI> link = korvo::nextAs<korvo::IURI>(chain);
        if (!link)
            return false;
        const CItemData* data = dataOf(item);
        // The root has no data and counts as read, since fillRoot fills it when the control is
        // made. If that failed, the second reading below fills it.
        const bool readBefore = !data || data->loaded;
        if (!readBefore)
            fillChildren(item, false);
        wxTreeItemId child = findChild(item, link->getText());
        // A folder made after its level was read: the level is read again.
        if (!child.IsOk() && readBefore) {
            fillChildren(item, true);
            child = findChild(item, link->getText());
        }
        if (!child.IsOk())
            return false;
        item = child;
        any = true;
    }
    // With an empty chain the item is still the hidden root, which must not be selected.
    if (!any)
        return false;
    // Opens the levels above; they are read already.
    m_treeControl->EnsureVisible(item);
    m_treeControl->SelectItem(item);
    // Scrolling a control without a height goes nowhere: it scrolls when it
    // gets one.
    m_showSelectionWhenSized = m_treeControl->GetClientSize().y <= 0;
    return true;
}

void CFolderTreeController::CImpl::onSize(wxSizeEvent& event)
{
    event.Skip();
    if (!m_treeControl || !m_showSelectionWhenSized || m_treeControl->GetClientSize().y <= 0)
        return;
    // Cleared before the scrolling, so that later size events leave the view where the user put
    // it.
    m_showSelectionWhenSized = false;
    const wxTreeItemId selected = m_treeControl->GetSelection();
    if (!selected.IsOk())
        return;
    // The scroll bars follow the new height only after this handler: they
    // are brought to it first.
    m_treeControl->AdjustMyScrollbars();
    m_treeControl->EnsureVisible(selected);
}

// Reads the open levels again and keeps the view steady. If the selected row was wholly visible,
// its top is noted first and the row is brought back to that height afterwards; a selection
// outside the view is not scrolled to.
void CFolderTreeController::CImpl::refresh()
{
    if (!m_treeControl)
        return;
    const wxTreeItemId root = m_treeControl->GetRootItem();
    if (!root.IsOk())
        return;
    const std::optional<int> selectionTop = selectionTopInView();
    readOpenLevels(root);
    if (selectionTop)
        keepSelectionAt(*selectionTop);
}

std::optional<int> CFolderTreeController::CImpl::selectionTopInView() const
{
    const wxTreeItemId selected = m_treeControl->GetSelection();
    wxRect rect;
    if (!selected.IsOk() || !m_treeControl->GetBoundingRect(selected, rect, true))
        return std::nullopt;
    // Only a row that is wholly inside counts. With a client height of 300, a row from 280 to 299
    // does and one from 290 to 309 does not.
    if (rect.GetTop() < 0 || rect.GetBottom() >= m_treeControl->GetClientSize().y)
        return std::nullopt;
    return rect.GetTop();
}

void CFolderTreeController::CImpl::keepSelectionAt(int top)
{
    // A selected folder that went is no longer the selection.
    const wxTreeItemId selected = m_treeControl->GetSelection();
    if (!selected.IsOk())
        return;
    // Lays the changed levels out now rather than when the control falls
    // idle, and brings the selection into view.
    m_treeControl->EnsureVisible(selected);
    wxRect rect;
    int unitX = 0;
    int unitY = 0;
    m_treeControl->GetScrollPixelsPerUnit(&unitX, &unitY);
    // A unit of zero means that the control does not scroll vertically, and it would be the
    // divisor below.
    if (unitY <= 0 || !m_treeControl->GetBoundingRect(selected, rect, true))
        return;
    // Folders that came or went above it moved it: the view follows.
    int startX = 0;
    int startY = 0;
    m_treeControl->GetViewStart(&startX, &startY);
    // Scroll takes scroll units, and -1 leaves the horizontal position alone. Say the row was at
    // 100 and is now at 140, a unit is 10 pixels and the view starts at unit 5: the new start is 5
    // + 40 / 10 = 9, which moves the row up by 40 pixels. The division drops the remainder, so a
    // difference smaller than one unit is not made up.
    m_treeControl->Scroll(-1, startY + (rect.GetTop() - top) / unitY);
}

// Finds out whether a closed folder still has subfolders by reading its level again. If it had
// some and still has, they are dropped and the item is unread with a button. If it had some and
// they are all gone, fillChildren has removed them and the button. If it had none, whatever came
// is kept and the item stays read.
void CFolderTreeController::CImpl::readClosedFolder(const wxTreeItemId& item)
{
    try {
        // Counted before the reading, which changes the number; false leaves deeper levels out of
        // the count.
        const bool hadSubfolders = m_treeControl->GetChildrenCount(item, false) > 0;
        fillChildren(item, true);
        // The levels it showed are read again when it is next opened; only
        // whether it has subfolders now is kept (the button). A folder read
        // without subfolders keeps what came.
        if (hadSubfolders && m_treeControl->GetChildrenCount(item, false) > 0) {
            m_treeControl->DeleteChildren(item);
            // The flag must fall together with the children. Were it still true, onItemExpanding
            // would read nothing and the folder would open empty.
            dataOf(item)->loaded = false;
            m_treeControl->SetItemHasChildren(item, true);
        }
    } catch (const korvo::CException&) {
        // Unread again, with the guessed button: opening it tells the error,
        // and the refresh goes on.
        m_treeControl->DeleteChildren(item);
        dataOf(item)->loaded = false;
        m_treeControl->SetItemHasChildren(item, true);
    }
}

// Refreshes an open level and then goes into its children; the root has no data and is treated as
// open. A closed folder that was never read is left alone, since opening it reads it anyway.
void CFolderTreeController::CImpl::readOpenLevels(const wxTreeItemId& item)
{
    const CItemData* data = dataOf(item);
    if (data && !m_treeControl->IsExpanded(item)) {
        // A closed folder that was read is read again: it shows a button
        // only when it has subfolders now (one came, or some are left),
        // where the update of its level showed the guess of
        // mayHaveSubFolders.
        if (data->loaded && data->mayHaveSubFolders)
            readClosedFolder(item);
        return;
    }
    fillChildren(item, true);
    wxTreeItemIdValue cookie;
    // The loop starts after fillChildren has settled this level, so it meets new folders and no
    // vanished ones. The call for a child changes only what lies below that child, which keeps the
    // step to its sibling valid.
    for (wxTreeItemId child = m_treeControl->GetFirstChild(item, cookie); child.IsOk();
         child = m_treeControl->GetNextSibling(child))
        readOpenLevels(child);
}

}

// Registered with the library's class registry for the run of the program.
wxIMPLEMENT_ABSTRACT_CLASS(lvx::CFolderTreeController::CImpl, wxEvtHandler);
