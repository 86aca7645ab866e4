/*
 * Makes the elements that only arrange others: groups, spaces and groups with padding around them.
 * A maker creates its items, puts the outermost one into its place through the build and returns
 * it. SRoom decides whether a space is a fixed number of pixels or is measured from text. A padded
 * group is three nested groups, of which the innermost carries the element's own layout.
 */
#include "GUIBuilderKinds.h"

#include "korvo/gui/layout/CGrowLayout.h"
#include "korvo/gui/layout/CGrowLayoutParams.h"
#include "korvo/gui/layout/CLayoutGroup.h"
#include "korvo/gui/layout/CLayoutSpace.h"
#include "korvo/gui/layout/GUISize.h"

namespace korvo::gui {

namespace {

// The room attributes that spaces and padded groups share.
struct SRoom {
    // Width and height are the pixels of a fixed room; otherwise they go to CTextGUISize in the
    // positions that size limits fill from widthadd and heightadd.
    int32_t width;
    int32_t height;
    // 0 also when the attribute is absent or unreadable, which counts as no text lines.
    double heightChars;
    String text;

    explicit SRoom(const CLayoutElement& element)
        : width(element.getInt("width", 0))
        , height(element.getInt("height", 0))
        , heightChars(element.getNumber("heightchars", 0))
        , text(element.getTextPair("text", "textid"))
    {
    }

    // Neither a text nor text lines: plain pixels.
    bool isFixed() const { return text.isNull() && heightChars == 0; }
};

// Callers pass pointers out of temporaries that die at the end of their statement, so the group
// must take its own references while it is constructed.
P<CLayoutGroup> newGroup(ILayout* layout, ILayoutParams* params)
{
    return adopt(new CLayoutGroup(PFrail<ILayoutGroup>(), PFrail<ILayout>(layout, false),
                                  PFrail<ILayoutParams>(params, false)));
}

P<CLayoutSpace> newSpace(int32_t width, int32_t height)
{
    return adopt(new CLayoutSpace(width, height, nullptr));
}

}

SMadeElement makeLayoutGroupElement(IComponentBuild& build)
{
    // The same group is both the item in the parent and the group handed back beside it.
    const P<CLayoutGroup> group = newGroup(build.getLayout().get(), nullptr);
    build.addToPlace(group.get());
    return SMadeElement::layoutItem(group, group);
}

SMadeElement makeSpaceElement(IComponentBuild& build)
{
    const SRoom room(build.getElement());
    P<CLayoutSpace> space;
    // With width="10" height="5" alone this is a plain 10 by 5 space; adding heightchars="2" makes
    // it a text size of 2 lines with 10 and 5 passed along.
    if (room.isFixed())
        space = newSpace(room.width, room.height);
    else
        space = adopt(
            new CLayoutSpace(adopt(new CTextGUISize(room.heightChars, room.width, room.height, room.text)).get()));
    build.addToPlace(space.get());
    return SMadeElement::layoutItem(space);
}

SMadeElement makePaddedLayoutGroupElement(IComponentBuild& build)
{
    const CLayoutElement& element = build.getElement();
    const SRoom room(element);
    P<CLayoutSpace> left, right, top, bottom;
    // With width="8" height="4", left and right are 8 by 0 and top and bottom 0 by 4.
    if (room.isFixed()) {
        left = newSpace(room.width, 0);
        right = newSpace(room.width, 0);
        top = newSpace(0, room.height);
        bottom = newSpace(0, room.height);
    } else {
        // The text shapes only the left and right spaces and heightchars only the top and bottom
        // ones. Each size object is shared by the two opposite spaces.
        const P<IGUISize> side = adopt(new CTextGUISize(0, room.width, 0, room.text));
        const P<IGUISize> edge = adopt(new CTextGUISize(room.heightChars, 0, room.height, String::emptyUTF8()));
        left = adopt(new CLayoutSpace(side.get()));
        right = adopt(new CLayoutSpace(side.get()));
        top = adopt(new CLayoutSpace(edge.get()));
        bottom = adopt(new CLayoutSpace(edge.get()));
    }
    const P<CLayoutGroup> outer = newGroup(adopt(new CGrowLayout(growVertical)).get(), nullptr);
    const P<CLayoutGroup> middle =
        newGroup(adopt(new CGrowLayout(growHorizontal)).get(), adopt(new CGrowLayoutParams(1, 1, 0, 0)).get());
    const P<CLayoutGroup> inner = newGroup(build.getLayout().get(), adopt(new CGrowLayoutParams(1, 1, 0, 0)).get());
    // Lets the inner group have an ID of its own, apart from the element's.
    inner->setID(element.getText("innerid"));
    build.addToPlace(outer.get());
    // The order of the calls is the order on screen: top, middle, bottom in the vertical group,
    // then left, inner, right in the horizontal one.
    outer->addItem(top.get(), nullptr);
    outer->addItem(middle.get(), nullptr);
    outer->addItem(bottom.get(), nullptr);
    middle->addItem(left.get(), nullptr);
    middle->addItem(inner.get(), nullptr);
    middle->addItem(right.get(), nullptr);
    return SMadeElement::layoutItem(outer, inner);
}

}
