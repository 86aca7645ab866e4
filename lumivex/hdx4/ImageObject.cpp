/*
 * Keeps one picture's packed rows and copies single rows in and out of them. setSize and
 * borrowPixels decide whether m_pixels points to the object's own buffer or the caller's, and set
 * one flag per row in m_unwritten. Row access and pixels() go by these flags, so zeroing waits
 * until a row is needed. Rows are refused until a size and the format are set, in either order.
 */
#include "lumivex/hdx4/ImageObject.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>

namespace hdx4 {

namespace {

// The bytes of a picture of the size; 0 for a size refused.
size_t byteCountOf(int32_t width, int32_t height)
{
    if (width <= 0 || height <= 0)
        return 0;
    const int64_t pixelCount = int64_t{width} * height;
    // The limit is 536870911 pixels, so 32768 x 16384, one pixel more, is refused; it also keeps
    // rowBytes() within int32_t.
    if (pixelCount > std::numeric_limits<int32_t>::max() / 4)
        return 0;
    return static_cast<size_t>(pixelCount * 4);
}

}

HRESULT CImageObject::QueryInterface(REFIID wanted, void** object)
{
    // A null object falls through to the base. The cast matters, as IImageBuffer is a second base
    // with its own table of operations.
    if (object && wanted == iidImageBuffer) {
        AddRef();
        *object = static_cast<IImageBuffer*>(this);
        return S_OK;
    }
    return Base::QueryInterface(wanted, object);
}

HRESULT CImageObject::setSize(int32_t width, int32_t height)
{
    const size_t byteCount = byteCountOf(width, height);
    if (byteCount == 0)
        return E_INVALIDARG;
    try {
        // Only the byte count decides on reuse: going from 4 x 2 to 2 x 4 keeps the 32 bytes, and
        // the fresh flags hide the old pixels.
        if (m_ownBytes != byteCount) {
            m_ownPixels.reset();
            m_ownBytes = 0;
            // Uninitialised: rows are zeroed when read before written.
            m_ownPixels.reset(new uint8_t[byteCount]);
            m_ownBytes = byteCount;
        }
        m_unwritten.assign(static_cast<size_t>(height), true);
    } catch (const std::bad_alloc&) {
        // A failure leaves no picture at all; width 0 makes isReady() false, so checkRow refuses
        // every row.
        m_ownPixels.reset();
        m_ownBytes = 0;
        m_pixels = nullptr;
        m_width = 0;
        m_height = 0;
        return E_OUTOFMEMORY;
    }
    m_pixels = m_ownPixels.get();
    m_width = width;
    m_height = height;
    return S_OK;
}

HRESULT CImageObject::borrowPixels(void* pixels, int32_t width, int32_t height)
{
    if (!pixels)
        return E_POINTER;
    if (byteCountOf(width, height) == 0)
        return E_INVALIDARG;
    try {
        // Done before the own buffer is released, so a failed allocation keeps the former pixels
        // and size. False marks the caller's rows as already written, so they are never zeroed.
        m_unwritten.assign(static_cast<size_t>(height), false);
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
    m_ownPixels.reset();
    m_ownBytes = 0;
    m_pixels = static_cast<uint8_t*>(pixels);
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

uint8_t* CImageObject::pixels()
{
    for (int32_t row = 0; row < m_height; ++row) {
        if (m_unwritten[static_cast<size_t>(row)]) {
            std::memset(rowStart(row), 0, static_cast<size_t>(rowBytes()));
            m_unwritten[static_cast<size_t>(row)] = false;
        }
    }
    return m_pixels;
}

HRESULT CImageObject::writeRow(int32_t row, const void* pixels)
{
    if (const HRESULT result = checkRow(row); FAILED(result))
        return result;
    if (!pixels)
        return E_POINTER;
    // A borrowed row may be handed back as it stands.
    if (pixels != rowStart(row))
        std::memcpy(rowStart(row), pixels, static_cast<size_t>(rowBytes()));
    m_unwritten[static_cast<size_t>(row)] = false;
    return S_OK;
}

HRESULT CImageObject::readRow(int32_t row, void* destination, int32_t byteCount, int32_t capacity, int32_t reserved)
{
    if (const HRESULT result = checkRow(row); FAILED(result))
        return result;
    if (!destination)
        return E_POINTER;
    if (byteCount != rowBytes() || capacity < byteCount || reserved != 0)
        return E_INVALIDARG;
    // Only the destination is zeroed; the row stays flagged and its own bytes untouched.
    if (m_unwritten[static_cast<size_t>(row)])
        std::memset(destination, 0, static_cast<size_t>(byteCount));
    else if (destination != rowStart(row))
        std::memcpy(destination, rowStart(row), static_cast<size_t>(byteCount));
    return S_OK;
}

}
