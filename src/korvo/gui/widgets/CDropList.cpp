/*
 * Keeps a list of entries with at most one selected, and mirrors it in a core object when there is
 * one. m_items and m_selectedIndex hold the state, with -1 for no selection. Insertions and
 * removals are reported to the core before and after they happen. An entry points back at its
 * list, so it is linked or unlinked along with the change to m_items. Selection listeners are told
 * by the list itself, once m_selectedIndex has its new value.
 */
#include "korvo/gui/widgets/CDropList.h"

#include "korvo/Errors.h"
#include "korvo/ScopedFlag.h"
#include "korvo/gui/image/RequiredArgument.h"
#include "korvo/gui/widgets/CDropListItem.h"
#include "korvo/gui/window/GuiKeys.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace korvo::gui {

CDropList::CDropList(const IValueList* properties, IWindowSystem* windowSystem)
    : CTextDisplay(properties, windowSystem)
{
}

CDropList::~CDropList()
{
    // Runs while the entries and the core are still members; by the time the base destructor runs
    // they are gone.
    CWindow::dispose();
    // Entries that outlive the list must not point at it.
    for (int32_t index = 0; index < m_items->getSize(); ++index)
        dynamic_cast<IDropListItem*>(m_items->getAt(index))->clearDropList(this);
    m_items = nullptr;
    m_dropListCore = nullptr;
}

P<IDropListItem> CDropList::createItem(const String& text)
{
    return adopt<IDropListItem>(new CDropListItem(text));
}

void CDropList::addItem(IDropListItem* item)
{
    insertItem(m_items->getSize(), item);
}

void CDropList::insertItem(int32_t index, IDropListItem* item)
{
    // Held because leaving its old list may drop the last other reference to the entry.
    const P<IDropListItem> held(&requireArgument(item, "item", "korvo::gui::CDropList::insertItem"));
    // Counted before the entry leaves its old list. In [A, B, C], inserting A at 3 lowers the
    // index to 2; A then leaves, and goes in at 2 to give [B, C, A].
    const int32_t count = m_items->getSize();
    if (index < 0 || index > count)
        throw CInvalidArgError(String::fromLatin1Literal("index"),
                               String::fromLatin1Literal("korvo::gui::CDropList::insertItem"));
    // An entry of this list leaves it first, so the count drops by one.
    if (held->getDropList().get() == static_cast<IDropList*>(this))
        index = std::min(index, count - 1);

    if (m_dropListCore)
        m_dropListCore->itemInserting(index, held.get());
    // The old list's listeners may have changed this list meanwhile.
    held->setDropList(this);
    index = std::min(index, m_items->getSize());
    m_items->insert(index, P<IBase>(held.get()));
    // An index past every entry stays past them at the end of the range.
    if (m_selectedIndex != -1 && m_selectedIndex >= index && m_selectedIndex < std::numeric_limits<int32_t>::max())
        ++m_selectedIndex;
    if (m_dropListCore)
        m_dropListCore->itemInserted(index, held.get());
}

void CDropList::removeItemAt(int32_t index)
{
    if (index < 0 || index >= m_items->getSize())
        return;
    // This reference keeps the entry alive after m_items lets go of it, so that the core can still
    // be given it in itemRemoved.
    const P<IDropListItem> item(dynamic_cast<IDropListItem*>(m_items->getAt(index)));
    if (m_dropListCore)
        m_dropListCore->itemRemoving(item.get(), index);
    item->clearDropList(this);
    m_items->removeAt(index);
    if (m_dropListCore)
        m_dropListCore->itemRemoved(item.get(), index);
    // Removing the selected entry clears the selection and tells the listeners. Removing an
    // earlier one only shifts the index: with 3 selected, removing 1 leaves 2, which is the same
    // entry, so no listener is told.
    if (index == m_selectedIndex) {
        m_selectedIndex = -1;
        notifySelectionListeners();
    } else if (index < m_selectedIndex) {
        --m_selectedIndex;
    }
}

void CDropList::removeItem(IDropListItem* item)
{
    const int32_t index = indexOfItem(item);
    if (index != -1)
        removeItemAt(index);
}

void CDropList::removeAllListItems()
{
    if (m_dropListCore)
        m_dropListCore->allItemsRemoving();
    for (int32_t index = 0; index < m_items->getSize(); ++index)
        dynamic_cast<IDropListItem*>(m_items->getAt(index))->clearDropList(this);
    // Cleared only after the entries are unlinked, because this may free them.
    m_items->clear();
    if (m_dropListCore)
        m_dropListCore->allItemsRemoved();
    // Listeners are told once, and only if something was selected; they run after the entries are
    // gone.
    if (m_selectedIndex != -1) {
        m_selectedIndex = -1;
        notifySelectionListeners();
    }
}

int32_t CDropList::getListItemCount() const
{
    return m_items->getSize();
}

P<IDropListItem> CDropList::getListItem(int32_t index) const
{
    if (index < 0 || index >= m_items->getSize())
        return nullptr;
    return P<IDropListItem>(dynamic_cast<IDropListItem*>(const_cast<IBase*>(std::as_const(*m_items).getAt(index))));
}

P<IEnum> CDropList::getItems() const
{
    return m_items->getEnum();
}

int32_t CDropList::indexOfItem(IDropListItem* item)
{
    // The core answers if there is one. Should it ask the list in turn, the flag sends that inner
    // call to m_items, where the two would otherwise call each other without end.
    if (m_dropListCore && !m_bAskingCore) {
        const CScopedFlag asking(m_bAskingCore);
        return m_dropListCore->indexOfItem(item);
    }
    return m_items->indexOf(item);
}

void CDropList::setSelectedItem(IDropListItem* item)
{
    setSelectedIndex(indexOfItem(item));
}

void CDropList::setSelectedIndex(int32_t index)
{
    if (index == m_selectedIndex)
        return;
    // Stored before anyone is told, so a nested call with the same index returns at once. The
    // index is not compared with the entry count; for one outside the entries getSelectedItem
    // gives null.
    m_selectedIndex = index;
    if (m_dropListCore)
        m_dropListCore->setSelectedIndex(index);
    notifySelectionListeners();
}

P<IDropListItem> CDropList::getSelectedItem() const
{
    return getListItem(m_selectedIndex);
}

int32_t CDropList::getSelectedIndex() const
{
    return m_selectedIndex;
}

void CDropList::itemChanged(IDropListItem* item)
{
    if (m_dropListCore)
        m_dropListCore->itemChanged(item);
}

void CDropList::addKeptSelectionListener(IDropListSelectionListener* listener)
{
    m_selectionListeners.addKept(listener);
}

void CDropList::addSelectionListener(IDropListSelectionListener* listener)
{
    m_selectionListeners.add(listener);
}

bool CDropList::removeSelectionListener(IDropListSelectionListener* listener)
{
    return m_selectionListeners.remove(listener);
}

P<IFrailEnum> CDropList::getSelectionListeners() const
{
    return m_selectionListeners.getEnum();
}

void CDropList::createCore()
{
    createKindCore<ICoreDropListFactory>(coreDropListFactoryKey, static_cast<IDropList*>(this), m_dropListCore);
}

void CDropList::deleteCore()
{
    deleteKindCore(m_dropListCore);
}

void CDropList::notifySelectionListeners()
{
    const P<IDropList> self(this);
    m_selectionListeners.notifyNewestFirst(
        [&](IDropListSelectionListener* listener) { listener->dropListSelectionChanged(self.get()); });
}

}
