// An icon of the native window system around an HICON: its size is read
// once when it is made. Owned icons are destroyed when they go. GUI thread
// only.
#pragma once

#include "korvo/Object.h"
#include "korvo/gui/native/draw/Win32Handles.h"

namespace korvo::gui::win32 {

class CIcon : public CObject, public virtual IWin32Icon {
public:
    // The size of the colour bitmap, or for a monochrome icon the mask's
    // width and half its height (the AND and XOR images one above the
    // other); 0 × 0 when the handle names no icon.
    explicit CIcon(HICON icon, bool owned = true);
    ~CIcon() override;
    CIcon(const CIcon&) = delete;
    CIcon& operator=(const CIcon&) = delete;

    CSize getSize() const override { return m_size; }
    HICON getHIcon() const override { return m_icon; }

private:
    HICON m_icon;
    bool m_owned;
    CSize m_size;
};

}
