#include "lumivex/hdx4/ImageObject.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace hdx4 {

HRESULT CImageObject::setSize(int32_t width, int32_t height)
{
    if (width <= 0 || height <= 0)
        return E_INVALIDARG;
    const int64_t pixelCount = int64_t{width} * height;
    if (pixelCount > std::numeric_limits<int32_t>::max() / 4)
        return E_INVALIDARG;
    const auto byteCount = static_cast<size_t>(pixelCount * 4);
    try {
        if (m_pixels.size() == byteCount)
            std::fill(m_pixels.begin(), m_pixels.end(), uint8_t{0});
        else
            m_pixels = std::vector<uint8_t>(byteCount);
    } catch (const std::bad_alloc&) {
        m_pixels = std::vector<uint8_t>();
        m_width = 0;
        m_height = 0;
        return E_OUTOFMEMORY;
    }
    m_width = width;
    m_height = height;
    return S_OK;
}

HRESULT CImageObject::setPixelFormat(int32_t formatCode)
{
    if (formatCode != formatBGRA32)
        return E_INVALIDARG;
    m_formatCode = formatCode;
    return S_OK;
}

HRESULT CImageObject::checkRow(int32_t row) const
{
    if (!isReady())
        return E_UNEXPECTED;
    return row >= 0 && row < m_height ? S_OK : E_INVALIDARG;
}

HRESULT CImageObject::writeRow(int32_t row, const void* pixels)
{
    if (const HRESULT result = checkRow(row); FAILED(result))
        return result;
    if (!pixels)
        return E_POINTER;
    std::memcpy(rowStart(row), pixels, static_cast<size_t>(rowBytes()));
    return S_OK;
}

HRESULT CImageObject::readRow(int32_t row, void* destination, int32_t byteCount, int32_t capacity,
                              int32_t reserved)
{
    if (const HRESULT result = checkRow(row); FAILED(result))
        return result;
    if (!destination)
        return E_POINTER;
    if (byteCount != rowBytes() || capacity < byteCount || reserved != 0)
        return E_INVALIDARG;
    std::memcpy(destination, rowStart(row), static_cast<size_t>(byteCount));
    return S_OK;
}

}
