// The boundary of the enhancement library "HDX4ImageProcessor.dll": a COM
// in-process server reached through its exported DllGetClassObject.
//
// Every object starts its table of operations with QueryInterface, AddRef
// and Release (slots 0 to 2); the slots below are numbered from there and
// must stay where they are, because the program and the library are built
// apart. Objects are deleted by their last Release, never through these
// interfaces. Every operation answers an HRESULT; a bad call is refused with
// a negative one and changes nothing.
//
// Rows are exchanged in format code 2: four bytes per pixel, blue, green,
// red, alpha, the top row as row 0.
#pragma once

#include "winapi/base.h"

#include <cstdint>

namespace hdx4 {

// {00000000-0000-0000-C000-000000000046}
inline constexpr IID iidUnknown = {0x00000000, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
// {00000001-0000-0000-C000-000000000046}
inline constexpr IID iidClassFactory = {
    0x00000001, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
// {FE508F29-C4FC-4F1D-B201-8E39E2C93D02}
inline constexpr CLSID clsidProcessor = {
    0xFE508F29, 0xC4FC, 0x4F1D, {0xB2, 0x01, 0x8E, 0x39, 0xE2, 0xC9, 0x3D, 0x02}};
// {FE508F29-C4FC-4F1D-B201-8E39E2C93D01}
inline constexpr IID iidProcessor = {0xFE508F29, 0xC4FC, 0x4F1D, {0xB2, 0x01, 0x8E, 0x39, 0xE2, 0xC9, 0x3D, 0x01}};
// {B9587F62-4C4C-4F47-829B-5C4A0BB01910}
inline constexpr IID iidEnhancer = {0xB9587F62, 0x4C4C, 0x4F47, {0x82, 0x9B, 0x5C, 0x4A, 0x0B, 0xB0, 0x19, 0x10}};
// {6D1C2F4A-93B7-4E21-A5C8-3F0E7B2D9A14}
inline constexpr IID iidImage = {0x6D1C2F4A, 0x93B7, 0x4E21, {0xA5, 0xC8, 0x3F, 0x0E, 0x7B, 0x2D, 0x9A, 0x14}};
// {6D1C2F4A-93B7-4E21-A5C8-3F0E7B2D9A15}
inline constexpr IID iidImageBuffer = {0x6D1C2F4A, 0x93B7, 0x4E21, {0xA5, 0xC8, 0x3F, 0x0E, 0x7B, 0x2D, 0x9A, 0x15}};

// The one pixel format: bytes blue, green, red, alpha.
inline constexpr int32_t formatBGRA32 = 2;
// The processing parameter of setParameters: the full optimization (levels,
// colour cast, mid-tones, saturation), or the tones alone (levels and
// mid-tones, colours as they are).
inline constexpr int32_t parameterFullOptimization = 0x10000000;
inline constexpr int32_t parameterToneOnly = 0x20000000;

#define HDX4_CLASS_E_NOAGGREGATION (static_cast<HRESULT>(0x80040110u))
#define HDX4_CLASS_E_CLASSNOTAVAILABLE (static_cast<HRESULT>(0x80040111u))

struct IObject {
    virtual HRESULT QueryInterface(REFIID interfaceId, void** object) = 0;
    virtual ULONG AddRef() = 0;
    virtual ULONG Release() = 0;

protected:
    ~IObject() = default;
};

struct IClassFactory : IObject {
    // Slot 3: a new object of the class; no outer object.
    virtual HRESULT CreateInstance(IObject* outer, REFIID interfaceId, void** object) = 0;
    // Slot 4.
    virtual HRESULT LockServer(BOOL lock) = 0;

protected:
    ~IClassFactory() = default;
};

// The pixels of one picture. setSize gives it a size and zero pixels; rows
// can be written, processed and read once both a size and the format are set.
struct IImage : IObject {
    // Slots 3 to 6, 8, 10 and 11 hold operations the program does not call;
    // they answer E_NOTIMPL.
    virtual HRESULT reserved3() = 0;
    virtual HRESULT reserved4() = 0;
    virtual HRESULT reserved5() = 0;
    virtual HRESULT reserved6() = 0;
    // Slot 7: both above 0, at most 2^31 - 1 bytes of pixels.
    virtual HRESULT setSize(int32_t width, int32_t height) = 0;
    virtual HRESULT reserved8() = 0;
    // Slot 9: formatBGRA32 only.
    virtual HRESULT setPixelFormat(int32_t formatCode) = 0;
    virtual HRESULT reserved10() = 0;
    virtual HRESULT reserved11() = 0;
    // Slot 12: width x 4 bytes into row 0 to height - 1.
    virtual HRESULT writeRow(int32_t row, const void* pixels) = 0;
    // Slot 13: byteCount must be width x 4, the capacity at least that, the
    // last argument 0.
    virtual HRESULT readRow(int32_t row, void* destination, int32_t byteCount, int32_t capacity,
                            int32_t reserved) = 0;

protected:
    ~IImage() = default;
};

// An image's other face, reached through its QueryInterface (a library
// without it answers E_NOINTERFACE): the image works on the caller's pixels
// instead of a buffer of its own.
struct IImageBuffer : IObject {
    // Slot 3: the size (as setSize) and the caller's packed rows, width x 4
    // bytes each, the top row first, taken as they are; rows written,
    // processed and read are these, until the next setSize or borrowPixels.
    // The caller keeps them alive and in place until then.
    virtual HRESULT borrowPixels(void* pixels, int32_t width, int32_t height) = 0;

protected:
    ~IImageBuffer() = default;
};

struct IEnhancer : IObject {
    // Slot 3: (0, parameterFullOptimization or parameterToneOnly, 0, 0, 0, 0);
    // the full optimization until it is called.
    virtual HRESULT setParameters(int32_t first, int32_t processing, int32_t third, int32_t fourth, int32_t fifth,
                                  int32_t sixth) = 0;
    virtual HRESULT reserved4() = 0;
    // Slot 5: optimizes an image of this library in place; the alpha bytes
    // stay as they are.
    virtual HRESULT process(IImage* image) = 0;

protected:
    ~IEnhancer() = default;
};

struct IProcessor : IObject {
    // Slot 3.
    virtual HRESULT createImage(IImage** image) = 0;
    // Slot 4: iidEnhancer only.
    virtual HRESULT createEnhancer(GUID interfaceId, IEnhancer** enhancer) = 0;

protected:
    ~IProcessor() = default;
};

// The library's entry point: the class object of clsidProcessor, as
// iidClassFactory or iidUnknown.
using GetClassObjectFunction = HRESULT (*)(REFCLSID classId, REFIID interfaceId, void** object);

}
