// The library's image object: a picture of a size and the one pixel format,
// held as packed rows of four bytes per pixel, in a buffer of its own or in
// the caller's rows it borrows (IImageBuffer). Its own buffer is kept while
// the size stays the same, so pictures of one size reuse it; its rows are
// zero until written, without filling the ones that are written whole.
#pragma once

#include "lumivex/hdx4/ComObject.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace hdx4 {

class CImageObject final : public TComObject<CImageObject, IImage, iidImage>, public IImageBuffer {
public:
    using Base = TComObject<CImageObject, IImage, iidImage>;

    // Also answers iidImageBuffer.
    HRESULT QueryInterface(REFIID wanted, void** object) override;
    ULONG AddRef() override { return Base::AddRef(); }
    ULONG Release() override { return Base::Release(); }

    HRESULT reserved3() override { return E_NOTIMPL; }
    HRESULT reserved4() override { return E_NOTIMPL; }
    HRESULT reserved5() override { return E_NOTIMPL; }
    HRESULT reserved6() override { return E_NOTIMPL; }
    HRESULT setSize(int32_t width, int32_t height) override;
    HRESULT reserved8() override { return E_NOTIMPL; }
    HRESULT setPixelFormat(int32_t formatCode) override;
    HRESULT reserved10() override { return E_NOTIMPL; }
    HRESULT reserved11() override { return E_NOTIMPL; }
    HRESULT writeRow(int32_t row, const void* pixels) override;
    HRESULT readRow(int32_t row, void* destination, int32_t byteCount, int32_t capacity, int32_t reserved) override;

    HRESULT borrowPixels(void* pixels, int32_t width, int32_t height) override;

    // Both a size and the format are set.
    bool isReady() const { return m_width > 0 && m_formatCode == formatBGRA32; }
    // Every row, the ones never written zero.
    uint8_t* pixels();
    int32_t width() const { return m_width; }
    int64_t pixelCount() const { return int64_t{m_width} * m_height; }

private:
    friend class TComObject<CImageObject, IImage, iidImage>;
    ~CImageObject() = default;

    // S_OK when the row can be read or written.
    HRESULT checkRow(int32_t row) const;
    uint8_t* rowStart(int32_t row) { return m_pixels + int64_t{row} * rowBytes(); }
    int32_t rowBytes() const { return m_width * 4; }

    int32_t m_width = 0;
    int32_t m_height = 0;
    int32_t m_formatCode = 0;
    std::unique_ptr<uint8_t[]> m_ownPixels;
    size_t m_ownBytes = 0;
    // The own or the borrowed rows.
    uint8_t* m_pixels = nullptr;
    // Per row: not written since the size was set, so zero.
    std::vector<bool> m_unwritten;
};

}
