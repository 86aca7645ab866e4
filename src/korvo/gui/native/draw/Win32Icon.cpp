/*
 * Holds an icon handle together with its size, read once at construction, and destroys the handle
 * only if it is owned.
 */
#include "korvo/gui/native/draw/Win32Icon.h"

#include <cstdlib>

namespace korvo::gui::win32 {

namespace {

CSize bitmapSize(HBITMAP bitmap)
{
    BITMAP description{};
    if (!bitmap || !GetObjectW(bitmap, sizeof description, &description))
        return {};
    return {std::abs(description.bmWidth), std::abs(description.bmHeight)};
}

CSize iconSize(HICON icon)
{
    ICONINFO info{};
    if (!GetIconInfo(icon, &info))
        return {};
    CSize size;
    if (info.hbmColor) {
        size = bitmapSize(info.hbmColor);
    } else {
        // A monochrome icon has no colour bitmap; its mask stacks two halves, so a 32 by 64 mask
        // means a 32 by 32 icon.
        size = bitmapSize(info.hbmMask);
        size.height /= 2;
    }
    // The bitmaps are ours to delete.
    if (info.hbmColor)
        DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    return size;
}

}

CIcon::CIcon(HICON icon, bool owned) : m_icon(icon), m_owned(owned), m_size(iconSize(icon))
{
}

CIcon::~CIcon()
{
    if (m_owned)
        DestroyIcon(m_icon);
}

}
