/*
 * Computes the frame's start rectangle and flags from stored values, without touching a window.
 */
#include "lumivex/mainwindow/WindowPlacement.h"

namespace lvx {

namespace {

constexpr double workAreaShare = 0.9;

int32_t sideOf(int32_t stored, int32_t workAreaSide)
{
    // A work area 1366 wide gives 1229, as 1229.4 is cut toward zero.
    return stored == -1 ? static_cast<int32_t>(workAreaShare * workAreaSide) : stored;
}

}

SPlacement placementOf(const SStoredPlacement& stored, int32_t workAreaWidth, int32_t workAreaHeight)
{
    SPlacement placement;
    // One missing coordinate discards the other: x = 100 with y unset gives 0, 0 and centred.
    placement.centred = stored.x == SStoredPlacement::unset || stored.y == SStoredPlacement::unset;
    placement.rect.x = placement.centred ? 0 : stored.x;
    placement.rect.y = placement.centred ? 0 : stored.y;
    placement.rect.width = sideOf(stored.width, workAreaWidth);
    placement.rect.height = sideOf(stored.height, workAreaHeight);
    placement.maximized = stored.maximized;
    return placement;
}

}
