// A drop-down list of text entries. The front owns the entries in order and
// the index of the selected one; its core shows them and reports the
// user's choice through the front's setSelectedIndex. The front tells its
// core about every change by a pair of calls around it: insertions pass
// (index, entry), removals (entry, index). Without a core the list is a
// plain model. GUI thread only.
//
// A window is also a layout group with items of its own, so the entry
// operations whose layout-group namesakes take the same arguments are named
// apart: getListItemCount, getListItem and removeAllListItems.
#pragma once

#include "korvo/Enumerations.h"
#include "korvo/FrailArray.h"
#include "korvo/IBase.h"
#include "korvo/P.h"
#include "korvo/String.h"
#include "korvo/ValueList.h"
#include "korvo/gui/widgets/TextDisplay.h"

#include <cstdint>

namespace korvo::gui {

class IDropList;

// One entry: a text and two objects for the entry's user. It belongs to at
// most one list at a time.
class IDropListItem : public virtual IBase {
public:
    // Tells the owning list, which tells its core.
    virtual void setText(const String& text) = 0;
    virtual String getText() const = 0;
    virtual void setAttachedObject(IBase* object) = 0;
    virtual P<IBase> getAttachedObject() const = 0;
    virtual void setUserObject(IBase* object) = 0;
    virtual P<IBase> getUserObject() const = 0;
    // Null when the entry is in no list.
    virtual P<IDropList> getDropList() const = 0;
    // For insertItem: an entry still in a list is first removed from there,
    // and from any list that the removal's listeners put it into, so that
    // at the end only the new list holds it.
    virtual void setDropList(IDropList* list) = 0;
    // For the removals: forgets the owner when it is that list.
    virtual void clearDropList(IDropList* list) = 0;
};

// Told after the selected index changed.
class IDropListSelectionListener : public virtual IBase {
public:
    virtual void dropListSelectionChanged(IDropList* list) = 0;
};

class ICoreDropList : public virtual ICoreTextDisplay {
public:
    virtual void itemInserting(int32_t index, IDropListItem* item) = 0;
    // Show the entry's text at the index.
    virtual void itemInserted(int32_t index, IDropListItem* item) = 0;
    virtual void itemRemoving(IDropListItem* item, int32_t index) = 0;
    // Remove the shown entry at the index.
    virtual void itemRemoved(IDropListItem* item, int32_t index) = 0;
    virtual void allItemsRemoving() = 0;
    virtual void allItemsRemoved() = 0;
    // The entry's index; a core may hand the question back to the front.
    virtual int32_t indexOfItem(IDropListItem* item) = 0;
    // Show that selection (-1: none); a control that ends up with another
    // one reports it through the front's setSelectedIndex.
    virtual void setSelectedIndex(int32_t index) = 0;
    // Show the entry's new text, keeping the selection.
    virtual void itemChanged(IDropListItem* item) = 0;
};

class IDropList : public virtual ITextDisplay {
public:
    using ILayoutGroup::addItem;
    using ILayoutGroup::removeItem;

    // A new entry in no list yet.
    virtual P<IDropListItem> createItem(const String& text) = 0;
    virtual void addItem(IDropListItem* item) = 0;
    // An index outside 0 to the count is an invalid argument. An entry of
    // another list moves here; an entry of this list moves to the index,
    // counted after its own removal (an index past the end puts it last,
    // also when the old list's listeners took entries from this one).
    virtual void insertItem(int32_t index, IDropListItem* item) = 0;
    // Nothing for an index outside the entries.
    virtual void removeItemAt(int32_t index) = 0;
    // Nothing for an entry that is not in the list.
    virtual void removeItem(IDropListItem* item) = 0;
    virtual void removeAllListItems() = 0;
    virtual int32_t getListItemCount() const = 0;
    // Null for an index outside the entries.
    virtual P<IDropListItem> getListItem(int32_t index) const = 0;
    virtual P<IEnum> getItems() const = 0;
    // -1 when the entry is not in the list; asks the core first.
    virtual int32_t indexOfItem(IDropListItem* item) = 0;
    // An entry that is not in the list clears the selection.
    virtual void setSelectedItem(IDropListItem* item) = 0;
    // -1 selects nothing. Nothing when the index is the selected one; else
    // the index is stored, passed to the core and the listeners are told.
    virtual void setSelectedIndex(int32_t index) = 0;
    // Null when the selected index names no entry.
    virtual P<IDropListItem> getSelectedItem() const = 0;
    virtual int32_t getSelectedIndex() const = 0;
    // Called by an entry whose text changed.
    virtual void itemChanged(IDropListItem* item) = 0;
    virtual void addKeptSelectionListener(IDropListSelectionListener* listener) = 0;
    virtual void addSelectionListener(IDropListSelectionListener* listener) = 0;
    // True when the listener was registered.
    virtual bool removeSelectionListener(IDropListSelectionListener* listener) = 0;
    virtual P<IFrailEnum> getSelectionListeners() const = 0;
};

// Registered under "korvo.gui.CoreDropListFactory". The new core reads the
// entries and the selection from the front.
class ICoreDropListFactory : public virtual IBase {
public:
    virtual P<ICoreDropList> create(IDropList* front, const IValueList* properties) = 0;
};

}
