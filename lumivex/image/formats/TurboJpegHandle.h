// A libturbojpeg handle, destroyed with its owner.
#pragma once

#include <turbojpeg.h>

namespace lvx {

class CTurboJpeg {
public:
    explicit CTurboJpeg(tjhandle handle) : m_handle(handle) {}
    ~CTurboJpeg()
    {
        if (m_handle)
            tjDestroy(m_handle);
    }
    CTurboJpeg(const CTurboJpeg&) = delete;
    CTurboJpeg& operator=(const CTurboJpeg&) = delete;

    // Null when libturbojpeg could not make it.
    tjhandle get() const { return m_handle; }

private:
    tjhandle m_handle;
};

}
