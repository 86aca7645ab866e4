// A node of the layout tree: an ordered list of layout items, arranged by the
// group's layout when it has one. The group owns its items and its layout;
// the layout sees the items through the client view.
//
//   window (a group)            the window's layout arranges
//     +-- button                  button, group and field;
//     +-- group ------------+     the group's own layout arranges
//     |     +-- label       |     label and spacer inside the room
//     |     +-- spacer      |     it was given
//     +-- field
//
// GUI thread only.
#pragma once

#include "korvo/IBase.h"
#include "korvo/P.h"
#include "korvo/String.h"

#include <cstdint>

namespace korvo::gui {

class ILayout;
class ILayoutItem;
class ILayoutParams;

// What a layout sees of its group.
class ILayoutClient : public virtual IBase {
public:
    virtual int32_t getItemCount() const = 0;
    // 0 <= index < getItemCount().
    virtual PC<ILayoutItem> getItemConst(int32_t index) const = 0;
    virtual P<ILayoutItem> getItem(int32_t index) = 0;
};

class ILayoutGroup : public virtual IBase {
public:
    // The group keeps the layout and detaches the one it had.
    virtual void setLayout(ILayout* layout) = 0;
    virtual PC<ILayout> getLayoutConst() const = 0;
    virtual P<ILayout> getLayout() = 0;
    // A new plain group held by this one, inserted before the given item (at
    // the end when it is null or not held here).
    virtual P<ILayoutGroup> addGroup(ILayout* layout, ILayoutParams* params, ILayoutItem* before) = 0;
    // Moves the items of the held group to the end of the target (null: this
    // group) and drops the group; false when this group does not hold it.
    virtual bool dissolveGroup(ILayoutGroup* group, ILayoutGroup* target) = 0;
    // Inserts before the given item (at the end when it is null or not held
    // here). A holding group from before is not told; callers remove the
    // item there first.
    virtual void addItem(ILayoutItem* item, ILayoutItem* before) = 0;
    // False when the item is not held here.
    virtual bool removeItem(ILayoutItem* item) = 0;
    virtual void removeAllItems() = 0;
    virtual int32_t getItemCount() const = 0;
    // 0 <= index < getItemCount().
    virtual PC<ILayoutItem> getItemConst(int32_t index) const = 0;
    virtual P<ILayoutItem> getItem(int32_t index) = 0;
    // The first item with the ID (whole text, case-sensitive); with the
    // recursive flag every direct item is tried before any item of a
    // sub-group, and each sub-group is searched whole before the next.
    virtual P<ILayoutItem> findItemByID(const String& id, bool recursive) = 0;
    virtual PC<ILayoutItem> findItemByIDConst(const String& id, bool recursive) const = 0;
};

}
