// Owns an HBITMAP (a DIB drawing's section) and deletes it when it goes.
// GUI thread only.
#pragma once

#include "korvo/Object.h"
#include "korvo/gui/native/draw/Win32Handles.h"

namespace korvo::gui::win32 {

class CWin32Bitmap : public CObject, public virtual IWin32Bitmap {
public:
    explicit CWin32Bitmap(HBITMAP bitmap) : m_bitmap(bitmap) {}
    ~CWin32Bitmap() override { DeleteObject(m_bitmap); }
    CWin32Bitmap(const CWin32Bitmap&) = delete;
    CWin32Bitmap& operator=(const CWin32Bitmap&) = delete;

    HBITMAP getHBitmap() const override { return m_bitmap; }

private:
    HBITMAP m_bitmap;
};

}
