// One build of an entry: makes its elements depth-first, collects the items
// of the build's size-link groups, the fields of its select groups and the
// controls that take the keyboard, and joins them when the whole entry is
// built: a frame's controls become its focus sequence, in layout order, and
// a modal frame takes the button marked default. Everything the run holds is
// let go when the run ends, also when an error cuts it short.
#pragma once

#include "korvo/Array.h"
#include "korvo/P.h"
#include "korvo/String.h"
#include "korvo/ValueList.h"
#include "korvo/gui/builder/CGUIBuilder.h"
#include "korvo/gui/builder/LayoutElement.h"
#include "korvo/gui/layout/LayoutGroup.h"
#include "korvo/gui/widgets/Button.h"
#include "korvo/gui/window/Window.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace korvo::gui {

class CGUIBuildRun {
public:
    CGUIBuildRun(CGUIBuilder& builder, const IValueList* properties);

    // The entry's window (null for a layout entry), added to the parent
    // when one is given.
    P<IWindow> buildEntry(const CLayoutElement& entry, IWindow* parent);

    // Builds one element into its place; properties go to its constructor.
    P<IWindow> buildElement(const CLayoutElement& element, IWindow* parentWindow, ILayoutGroup* parentGroup,
                            const IValueList* properties);
    // Builds the children of `parent`, except details, into the window or
    // the group.
    void buildChildren(const CLayoutElement& parent, IWindow* window, ILayoutGroup* group);
    void enterSelectGroup(const String& name, IWindow* field);
    void enterDefaultButton(IButton* button);

    CGUIBuilder& getBuilder() { return m_builder; }

private:
    // Names compared ignoring letter case, each with its array in build order.
    class CNamedGroups {
    public:
        // The key is the name's lower-case bytes.
        void add(const std::string& key, IBase* member);
        template <class F>
        void forEach(F f) const
        {
            for (const auto& [name, members] : m_groups)
                f(members.get());
        }

    private:
        std::vector<std::pair<std::string, P<CArray>>> m_groups;
    };

    struct SDepthRelease {
        int32_t& depth;
        ~SDepthRelease() { --depth; }
    };

    void enterLinks(const CLayoutElement& element, ILayoutItem* item);
    void joinGroups();
    // Gives the frame and every control the build made for the keyboard one
    // window sequence, which Tab and Shift+Tab walk.
    void makeFocusSequence(IWindow* frame);

    CGUIBuilder& m_builder;
    const IValueList* m_properties;
    CNamedGroups m_sizeLinks;
    CNamedGroups m_widthLinks;
    CNamedGroups m_heightLinks;
    CNamedGroups m_selectGroups;
    P<CArray> m_focusOrder = newArrayObject();
    P<IButton> m_defaultButton;
    // How many elements are being built, one inside the other.
    int32_t m_depth = 0;
};

}
