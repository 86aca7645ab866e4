/*
 * Checks the OLE drop target without a real drag. The choice of the drop effect is a static
 * function, tested with a table of keys, source effects and target effects. The COM methods are
 * called on an object that has seen no DragEnter, with a target that counts its calls, to show
 * that the order is checked before the target is asked.
 */
#include "korvo/gui/native/DropTarget.h"

#include "korvo/Object.h"

#include <gtest/gtest.h>

using korvo::adopt;
using korvo::P;
using korvo::gui::win32::CDropTarget;

namespace {

TEST(DropTarget, choosesTheEffectFromKeysSourceAndTarget)
{
    // The same bits as OLE's DROPEFFECT_COPY, DROPEFFECT_MOVE and DROPEFFECT_LINK.
    constexpr DWORD copy = 1;
    constexpr DWORD move = 2;
    constexpr DWORD link = 4;
    // Only effects that both sides allow can result: link against copy shares no bit and gives 0.
    // Without keys move goes before copy and copy before link; a key asking for an unavailable
    // effect falls back to another.
    const struct {
        DWORD keys;
        DWORD allowed;
        int32_t accepted;
        DWORD effect;
    } cases[] = {
        {0, copy | move | link, copy | move, move},
        {MK_CONTROL, copy | move | link, copy | move, copy},
        // The target takes no link: Ctrl+Shift gives copy.
        {MK_CONTROL | MK_SHIFT, copy | move | link, copy | move, copy},
        {MK_CONTROL | MK_SHIFT, copy | move | link, copy | move | link, link},
        {0, link, copy, 0},
        {0, copy | link, copy | link, copy},
        {MK_CONTROL, move, move, move},
        {0, link, link, link},
    };
    for (const auto& each : cases)
        EXPECT_EQ(CDropTarget::chooseEffect(each.keys, each.allowed, each.accepted), each.effect)
            << each.keys << " " << each.allowed << " " << each.accepted;
}

TEST(DropTarget, answersCallsOutOfOrderWithoutReachingTheTarget)
{
    struct CTarget : korvo::CObject, korvo::gui::IDragDropTarget {
        // Counts the call, then accepts all three effects: 7 is 1 | 2 | 4.
        int32_t getAcceptedEffects(korvo::gui::IDragDropTargetEvent*) override { return ++calls, 7; }
        void dragEnter(korvo::gui::IDragDropTargetEvent*) override { ++calls; }
        void dragOver(korvo::gui::IDragDropTargetEvent*) override { ++calls; }
        void dragLeave(korvo::gui::IDragDropTargetEvent*) override { ++calls; }
        void drop(korvo::gui::IDragDropTargetEvent*) override { ++calls; }
        int calls = 0;
    };
    const P<CTarget> target = adopt(new CTarget);
    const P<CDropTarget> dropTarget = adopt(new CDropTarget(nullptr, nullptr, target.get(), false));
    DWORD effect = 7;
    EXPECT_EQ(dropTarget->DragOver(0, POINTL{1, 1}, &effect), E_UNEXPECTED);
    EXPECT_EQ(dropTarget->DragLeave(), E_UNEXPECTED);
    EXPECT_EQ(dropTarget->Drop(nullptr, 0, POINTL{1, 1}, &effect), E_UNEXPECTED);
    EXPECT_EQ(target->calls, 0);
    void* found = nullptr;
    EXPECT_EQ(dropTarget->QueryInterface(IID_IDropTarget, &found), S_OK);
    EXPECT_EQ(found, static_cast<IDropTarget*>(dropTarget.get()));
    // A successful QueryInterface adds a reference, which has to be given back here or the object
    // would outlive its P.
    dropTarget->Release();
    EXPECT_EQ(dropTarget->QueryInterface(IID_IDataObject, &found), E_NOINTERFACE);
}

}
