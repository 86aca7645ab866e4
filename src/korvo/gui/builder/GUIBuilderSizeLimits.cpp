/*
 * Reads the sizelimit elements of a component's details and sets the resulting limits on its
 * window. The elements are first gathered in a table by size type and by lower or upper, where a
 * later one replaces an earlier one in the same slot. The window is touched only after the last
 * element is read, so an error in any of them leaves its limits unchanged.
 */
#include "GUIBuilderSizeLimits.h"

#include "GUIBuilderErrors.h"
#include "LayoutElementWalker.h"
#include "korvo/gui/layout/GUISize.h"
#include "korvo/gui/layout/GUISizeLimits.h"
#include "korvo/gui/layout/LayoutSize.h"

#include <array>

namespace korvo::gui {

namespace {

// 0 lower, 1 upper.
int32_t limitOf(const CLayoutElement& element)
{
    // The value is compared as written, without lowering its case first.
    const String limit = element.getText("limit");
    if (limit.isNull())
        throwNoSizeLimitType();
    if (limit.equals(String::fromLatin1Literal("lower")))
        return 0;
    if (limit.equals(String::fromLatin1Literal("upper")))
        return 1;
    throwUnknownSizeLimitType(limit);
}

// 0 minimum, 1 preferred, 2 maximum; -1 for both minimum and preferred.
int32_t sizeTypeOf(const CLayoutElement& element)
{
    const String type = element.getText("sizetype");
    if (type.isNull())
        return -1;
    // The position in this list is the size type's number, so the order must match the table in
    // applySizeLimits and the length must be sizeTypeCount.
    const char* const names[sizeTypeCount] = {"min", "preferred", "max"};
    for (int32_t index = 0; index < sizeTypeCount; ++index) {
        if (type.equals(String::fromLatin1Literal(names[index])))
            return index;
    }
    throwUnknownSizeType(type);
}

}

void applySizeLimits(CGUIBuilder& builder, IWindow* window, const CLayoutElement& details)
{
    // [size type][lower, upper]
    std::array<std::array<P<IGUISize>, 2>, sizeTypeCount> slots;
    CLayoutElementWalker walker(builder, details);
    for (CLayoutElement element = walker.find("sizelimit"); !element.isNull(); element = walker.find("sizelimit")) {
        const int32_t limit = limitOf(element);
        const int32_t type = sizeTypeOf(element);
        // The absent values are special constants rather than 0, so a 0 written in the layout
        // stays distinct from an attribute left out.
        const P<IGUISize> size = adopt(new CTextGUISize(
            element.getNumber("heightchars", CTextGUISize::noHeightChars),
            element.getInt("widthadd", CTextGUISize::unsetAdd), element.getInt("heightadd", CTextGUISize::unsetAdd),
            element.getTextPair("text", "textid")));
        // limit="lower" without a sizetype fills slots[0][0] and slots[1][0] with the same object;
        // a following one with sizetype="min" replaces only slots[0][0].
        if (type < 0) {
            slots[0][static_cast<size_t>(limit)] = size;
            slots[1][static_cast<size_t>(limit)] = size;
        } else {
            slots[static_cast<size_t>(type)][static_cast<size_t>(limit)] = size;
        }
    }
    for (int32_t type = 0; type < sizeTypeCount; ++type) {
        // A type with neither limit is skipped and keeps what the window had; a type with one
        // passes null for the other.
        const auto& [lower, upper] = slots[static_cast<size_t>(type)];
        if (lower || upper)
            window->setSizeLimits(
                type,
                adopt(new CGUISizeLimits(PFrail<IGUISize>(lower.get(), false), PFrail<IGUISize>(upper.get(), false),
                                         PFrail<IGUISize>(), PFrail<IGUISize>()))
                    .get());
    }
}

}
