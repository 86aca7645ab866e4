// The table of element kinds that the GUI builder can make: element name (in
// lower case) to maker. The builder registers the kinds of the window model
// itself ("layoutgroup", "space", "paddedlayoutgroup", "frame",
// "modalframe"); each widget package registers its own kinds when it starts
// and removes them when it stops. GUI thread only.
//
// A maker makes one element through the build it is given. A component kind
// returns its new window; the builder then applies the attributes every
// component has (texts, colours, properties, size limits, window systems,
// layout), builds the children into the child window and adds the window to
// its parent. A layout kind puts its item into the element's place itself
// and returns it with the group its children go into (none for a space).
#pragma once

#include "korvo/P.h"
#include "korvo/String.h"
#include "korvo/URI.h"
#include "korvo/ValueList.h"
#include "korvo/gui/builder/LayoutElement.h"
#include "korvo/gui/layout/Layout.h"
#include "korvo/gui/layout/LayoutGroup.h"
#include "korvo/gui/layout/LayoutItem.h"
#include "korvo/gui/window/Window.h"

#include <utility>
#include <vector>

namespace korvo::gui {

class IButton;

// The builder's side of making one element.
class IComponentBuild {
public:
    virtual const CLayoutElement& getElement() const = 0;
    // The layout that the element's `layout` attribute names, made for this
    // element; null for none.
    virtual P<ILayout> getLayout() const = 0;
    // A new layout that the `layout` attribute of another element (a child
    // element that the kind reads itself) names; null for none.
    virtual P<ILayout> makeLayout(const CLayoutElement& element) const = 0;
    // The construction properties: the caller's for the entry, null below it.
    virtual const IValueList* getProperties() const = 0;
    // The text as a URI resolved against the builder's base.
    virtual P<IURI> resolveURI(const String& text) const = 0;
    // The element's first child named exactly "details"; a null element when
    // there is none.
    virtual CLayoutElement getDetails() const = 0;
    // The child elements of `parent` named exactly `name`, in document order,
    // includes expanded.
    virtual std::vector<CLayoutElement> findChildren(const CLayoutElement& parent, const char* name) const = 0;
    // Builds the children of `parent` (other than details) into the window.
    virtual void buildChildren(const CLayoutElement& parent, IWindow* window) = 0;
    // Adds a layout kind's item to the element's place: the parent group,
    // else the parent window's own group; "needParent" without either.
    virtual void addToPlace(ILayoutItem* item) = 0;
    // Enters a select field into the build's select group of the name
    // (letter case ignored); the builder joins each group when the build ends.
    virtual void enterSelectGroup(const String& name, IWindow* field) = 0;
    // Makes the button the default button of the modal frame the build
    // makes (the last one entered wins); nothing for an entry of another kind.
    virtual void enterDefaultButton(IButton* button) = 0;

protected:
    ~IComponentBuild() = default;
};

struct SMadeElement {
    // A component whose children and layout go into the child window (null:
    // the window itself).
    static SMadeElement component(P<IWindow> window, P<IWindow> childWindow = nullptr)
    {
        SMadeElement made;
        made.window = std::move(window);
        made.childWindow = std::move(childWindow);
        return made;
    }
    // A component that made its child elements itself (entries, pages); the
    // builder builds none of them.
    static SMadeElement componentWithOwnChildren(P<IWindow> window)
    {
        SMadeElement made = component(std::move(window));
        made.childrenBuilt = true;
        return made;
    }
    // A layout item, already in its place, whose children go into the group
    // (null: no children).
    static SMadeElement layoutItem(P<ILayoutItem> item, P<ILayoutGroup> childGroup = nullptr)
    {
        SMadeElement made;
        made.item = std::move(item);
        made.childGroup = std::move(childGroup);
        return made;
    }

    // A component's window; null for a layout kind.
    P<IWindow> window;
    // The layout kind's item; for a component the builder uses the window.
    P<ILayoutItem> item;
    // A component's children and layout go here; null means the window.
    P<IWindow> childWindow;
    // A layout kind's children go into this group; null builds none.
    P<ILayoutGroup> childGroup;
    // The component's child elements were made by its kind.
    bool childrenBuilt = false;
};

using ComponentMaker = SMadeElement (*)(IComponentBuild& build);

// Enters or replaces the kind; the name is compared in lower case.
void registerComponentKind(const String& kind, ComponentMaker maker);
// False when the kind was not registered.
bool unregisterComponentKind(const String& kind);

}
