// A mouse cursor of the native window system: owns its HCURSOR and
// destroys it when it goes. GUI thread only.
#pragma once

#include "korvo/Object.h"
#include "korvo/gui/native/draw/Win32Handles.h"

namespace korvo::gui::win32 {

class CMouseCursor : public CObject, public virtual IWin32MouseCursor {
public:
    explicit CMouseCursor(HCURSOR cursor) : m_cursor(cursor) {}
    ~CMouseCursor() override { DestroyCursor(m_cursor); }
    CMouseCursor(const CMouseCursor&) = delete;
    CMouseCursor& operator=(const CMouseCursor&) = delete;

    HCURSOR getHCursor() const override { return m_cursor; }

private:
    HCURSOR m_cursor;
};

}
