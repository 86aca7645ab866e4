/*
 * Checks the enhancement library across its binary boundary: finding it by name, its exported
 * entry point, the slots of its object tables, its refusals and the pixels it returns. Tests that
 * need objects take a processor, an image and an enhancer from one HDX4Objects and stop at once if
 * that set is incomplete, because the lines after it use them unchecked. Pixels go in by format,
 * size and writeRow, are changed by process and come back by readRow, or are borrowed from the
 * caller and changed where they lie. Image and enhancer keep state between calls, so the order of
 * calls within a test matters.
 */
#include "HDX4Library.h"

#include "winapi/kernel32.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <vector>

namespace {

using hdx4test::HDX4Objects;

// Calls the operation in the slot of the object's table directly, as a
// program built apart from the library does.
template <class... Arguments>
HRESULT callSlot(void* object, size_t slot, Arguments... arguments)
{
    using Operation = HRESULT (*)(void*, Arguments...);
    // The object's first word points to its table. Slots count from 0 and the first three belong
    // to IUnknown, so 3 is an interface's first own operation. The signature is deduced from the
    // arguments as passed, without conversion to the declared parameter types, which is why
    // callers spell out widths such as int32_t{2} and cast their pointers.
    void** table = *static_cast<void***>(object);
    return reinterpret_cast<Operation>(table[slot])(object, arguments...);
}

TEST(HDX4Library, isLoadedFromTheProgramsFolderWhateverTheCurrentFolder)
{
    const std::filesystem::path saved = std::filesystem::current_path();
    // At the root a search relative to the current folder would miss the library. The current
    // folder belongs to the whole process, so it is put back before the assertion, which could
    // otherwise leave later tests running in the root.
    std::filesystem::current_path("/");
    SetLastError(0);
    const HMODULE module = LoadLibraryA("HDX4ImageProcessor.dll");
    std::filesystem::current_path(saved);
    ASSERT_NE(module, nullptr);
    // A name in another case and without its extension must lead to the same module, not to a
    // second copy.
    EXPECT_EQ(LoadLibraryA("hdx4imageprocessor"), module);
    EXPECT_EQ(GetModuleHandleW(u"HDX4ImageProcessor.dll"), module);
    EXPECT_NE(GetProcAddress(module, "DllGetClassObject"), nullptr);
    SetLastError(0);
    EXPECT_EQ(GetProcAddress(module, "DllCanUnloadNow"), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_PROC_NOT_FOUND);
    // Win32 reads a name pointer this small as an ordinal, here 1, and not as the address of a
    // string.
    EXPECT_EQ(GetProcAddress(module, reinterpret_cast<LPCSTR>(static_cast<uintptr_t>(1))), nullptr);
    EXPECT_TRUE(FreeLibrary(module));
    EXPECT_EQ(LoadLibraryA("HDX4ImageProcessor.dll"), module);
}

TEST(HDX4Library, handsOutItsClassObjectOnlyForTheProcessorClass)
{
    const hdx4::GetClassObjectFunction getClassObject = hdx4test::libraryEntryPoint();
    ASSERT_TRUE(getClassObject);
    const GUID otherClass = {0x12345678, 0, 0, {0, 0, 0, 0, 0, 0, 0, 1}};
    const struct {
        const CLSID* classId;
        const IID* interfaceId;
        HRESULT expected;
    } cases[] = {
        {&hdx4::clsidProcessor, &hdx4::iidClassFactory, S_OK},
        {&hdx4::clsidProcessor, &hdx4::iidUnknown, S_OK},
        {&otherClass, &hdx4::iidClassFactory, static_cast<HRESULT>(0x80040111u)},
        {&hdx4::clsidProcessor, &hdx4::iidProcessor, E_NOINTERFACE},
    };
    for (const auto& c : cases) {
        // Starts as a non-null value so that a refusal has to clear it; an entry point that merely
        // returned its error would fail the next check but one.
        void* object = reinterpret_cast<void*>(1);
        EXPECT_EQ(getClassObject(*c.classId, *c.interfaceId, &object), c.expected);
        EXPECT_EQ(object != nullptr, SUCCEEDED(c.expected));
        if (object)
            static_cast<hdx4::IObject*>(object)->Release();
    }
    EXPECT_EQ(getClassObject(hdx4::clsidProcessor, hdx4::iidClassFactory, nullptr), E_POINTER);
}

TEST(HDX4Library, keepsTheSlotsOfItsObjects)
{
    HDX4Objects objects;
    ASSERT_TRUE(objects.isComplete());
    hdx4::IImage* made = nullptr;
    EXPECT_EQ(callSlot(objects.processor(), 3, &made), S_OK);
    ASSERT_TRUE(made);
    made->Release();
    hdx4::IEnhancer* enhancer = nullptr;
    EXPECT_EQ(callSlot(objects.processor(), 4, hdx4::iidEnhancer, &enhancer), S_OK);
    ASSERT_TRUE(enhancer);
    enhancer->Release();

    // Format 2 and a size of 4 x 2 give rows of 4 * 4 = 16 bytes, the length of the arrays below.
    // Row 1 is then the last one, and row 2 is refused.
    EXPECT_EQ(callSlot(objects.image(), 9, int32_t{2}), S_OK);
    EXPECT_EQ(callSlot(objects.image(), 7, int32_t{4}, int32_t{2}), S_OK);
    const uint8_t row[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    EXPECT_EQ(callSlot(objects.image(), 12, int32_t{1}, static_cast<const void*>(row)), S_OK);
    EXPECT_EQ(callSlot(objects.image(), 12, int32_t{2}, static_cast<const void*>(row)), E_INVALIDARG);
    uint8_t back[16] = {};
    EXPECT_EQ(
        callSlot(objects.image(), 13, int32_t{1}, static_cast<void*>(back), int32_t{16}, int32_t{16}, int32_t{0}),
        S_OK);
    EXPECT_EQ(std::memcmp(back, row, 16), 0);
    // These slots have to exist although they only answer E_NOTIMPL: without them the operations
    // at 7, 9, 12 and 13 would move to other numbers.
    for (const size_t unused : {3u, 4u, 5u, 6u, 8u, 10u, 11u})
        EXPECT_EQ(callSlot(objects.image(), unused), E_NOTIMPL) << unused;

    EXPECT_EQ(callSlot(objects.enhancer(), 3, 0, hdx4::parameterToneOnly, 0, 0, 0, 0), S_OK);
    EXPECT_EQ(callSlot(objects.enhancer(), 4), E_NOTIMPL);
    // The cast hands over the IImage face itself, since the template would pass on whatever
    // pointer type it is given.
    EXPECT_EQ(callSlot(objects.enhancer(), 5, static_cast<hdx4::IImage*>(objects.image())), S_OK);
}

TEST(HDX4Library, refusesEveryBadCall)
{
    HDX4Objects objects;
    ASSERT_TRUE(objects.isComplete());
    hdx4::IImage& image = *objects.image();
    hdx4::IEnhancer& enhancer = *objects.enhancer();
    uint8_t row[4 * 8] = {};

    // Nothing can be written, processed or read before a size and the format.
    EXPECT_EQ(image.writeRow(0, row), E_UNEXPECTED);
    EXPECT_EQ(image.readRow(0, row, 32, 32, 0), E_UNEXPECTED);
    EXPECT_EQ(enhancer.process(&image), E_UNEXPECTED);
    EXPECT_EQ(image.setSize(8, 3), S_OK);
    // A size alone is not enough; the format is still missing.
    EXPECT_EQ(enhancer.process(&image), E_UNEXPECTED);

    // The calls run while this table is being built, from top to bottom, and the loop below only
    // compares results. Entries therefore rely on earlier ones: the row calls need format 2 and
    // the size 8 x 3, which makes a row 8 * 4 = 32 bytes, so counts of 28 and 36 and a capacity of
    // 31 are refused. 32768 * 16384 * 4 is 2^31, one more than an int32_t holds, and the largest
    // width and height together exceed even a signed 64-bit byte count.
    const struct {
        const char* call;
        HRESULT result;
        HRESULT expected;
    } cases[] = {
        {"format 0", image.setPixelFormat(0), E_INVALIDARG},
        {"format 3", image.setPixelFormat(3), E_INVALIDARG},
        {"format 2", image.setPixelFormat(2), S_OK},
        {"width 0", image.setSize(0, 3), E_INVALIDARG},
        {"height -1", image.setSize(8, -1), E_INVALIDARG},
        {"2^31 bytes", image.setSize(32768, 16384), E_INVALIDARG},
        {"overflowing", image.setSize(0x7FFFFFFF, 0x7FFFFFFF), E_INVALIDARG},
        {"size", image.setSize(8, 3), S_OK},
        {"write row -1", image.writeRow(-1, row), E_INVALIDARG},
        {"write row 3", image.writeRow(3, row), E_INVALIDARG},
        {"write null", image.writeRow(0, nullptr), E_POINTER},
        {"write row 2", image.writeRow(2, row), S_OK},
        {"read row 3", image.readRow(3, row, 32, 32, 0), E_INVALIDARG},
        {"read short count", image.readRow(0, row, 28, 32, 0), E_INVALIDARG},
        {"read long count", image.readRow(0, row, 36, 36, 0), E_INVALIDARG},
        {"read small capacity", image.readRow(0, row, 32, 31, 0), E_INVALIDARG},
        {"read last argument", image.readRow(0, row, 32, 32, 1), E_INVALIDARG},
        {"read null", image.readRow(0, nullptr, 32, 32, 0), E_POINTER},
        {"read", image.readRow(2, row, 32, 32, 0), S_OK},
        {"parameter 0", enhancer.setParameters(0, 0, 0, 0, 0, 0), E_INVALIDARG},
        {"parameter 3", enhancer.setParameters(0, 0x30000000, 0, 0, 0, 0), E_INVALIDARG},
        {"first argument", enhancer.setParameters(1, hdx4::parameterFullOptimization, 0, 0, 0, 0), E_INVALIDARG},
        {"sixth argument", enhancer.setParameters(0, hdx4::parameterFullOptimization, 0, 0, 0, 7), E_INVALIDARG},
        {"parameters", enhancer.setParameters(0, hdx4::parameterFullOptimization, 0, 0, 0, 0), S_OK},
        {"process null", enhancer.process(nullptr), E_POINTER},
        {"process", enhancer.process(&image), S_OK},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.result, c.expected) << c.call;

    hdx4::IEnhancer* other = nullptr;
    EXPECT_EQ(objects.processor()->createEnhancer(hdx4::iidProcessor, &other), E_NOINTERFACE);
    EXPECT_EQ(other, nullptr);
    EXPECT_EQ(objects.processor()->createEnhancer(hdx4::iidEnhancer, nullptr), E_POINTER);
    EXPECT_EQ(objects.processor()->createImage(nullptr), E_POINTER);
}

// A washed-out ramp, 16 x 4, which the optimization stretches.
std::vector<uint8_t> washedOutRamp()
{
    std::vector<uint8_t> pixels(16 * 4 * 4);
    for (size_t i = 0; i < pixels.size(); i += 4) {
        // This is 100 + 4 * column + row, as i / 4 is the pixel and i / 64 the row. At i = 68,
        // pixel 17, column 1 of row 1 gets 105. Values run from 100 to 163, which leaves room to
        // stretch at both ends.
        const auto value = static_cast<uint8_t>(100 + (i / 4) % 16 * 4 + i / 64);
        pixels[i] = pixels[i + 1] = pixels[i + 2] = value;
        pixels[i + 3] = 255;
    }
    return pixels;
}

// The ramp optimized in an image's own buffer.
std::vector<uint8_t> optimizedInItsOwnBuffer(HDX4Objects& objects)
{
    std::vector<uint8_t> pixels = washedOutRamp();
    hdx4::IImage* image = nullptr;
    // A separate image keeps this reference result independent of the state of objects.image(),
    // which the caller tests.
    EXPECT_EQ(objects.processor()->createImage(&image), S_OK);
    EXPECT_EQ(image->setPixelFormat(hdx4::formatBGRA32), S_OK);
    EXPECT_EQ(image->setSize(16, 4), S_OK);
    for (int32_t row = 0; row < 4; ++row)
        EXPECT_EQ(image->writeRow(row, pixels.data() + row * 64), S_OK);
    EXPECT_EQ(objects.enhancer()->process(image), S_OK);
    for (int32_t row = 0; row < 4; ++row)
        EXPECT_EQ(image->readRow(row, pixels.data() + row * 64, 64, 64, 0), S_OK);
    image->Release();
    return pixels;
}

TEST(HDX4Library, optimizesBorrowedRowsInPlace)
{
    HDX4Objects objects;
    ASSERT_TRUE(objects.isComplete());
    void* face = nullptr;
    // A second face of the same image object; it carries a reference of its own, given back at the
    // end of the test.
    ASSERT_EQ(objects.image()->QueryInterface(hdx4::iidImageBuffer, &face), S_OK);
    auto* buffer = static_cast<hdx4::IImageBuffer*>(face);
    const std::vector<uint8_t> expected = optimizedInItsOwnBuffer(objects);
    // Without this check a process that did nothing would pass, as both ways would return the same
    // unchanged ramp.
    ASSERT_NE(expected, washedOutRamp());

    std::vector<uint8_t> pixels = washedOutRamp();
    EXPECT_EQ(objects.image()->setPixelFormat(hdx4::formatBGRA32), S_OK);
    // Borrowing also sets the size, so no setSize comes before it; the format is set separately.
    EXPECT_EQ(buffer->borrowPixels(pixels.data(), 16, 4), S_OK);
    // Rows handed back as they stand, as a caller that copies row by row does.
    for (int32_t row = 0; row < 4; ++row)
        EXPECT_EQ(objects.image()->writeRow(row, pixels.data() + row * 64), S_OK);
    EXPECT_EQ(objects.enhancer()->process(objects.image()), S_OK);
    // Compared before any readRow: the result must already be in the caller's memory.
    EXPECT_EQ(pixels, expected);
    // Source and destination are the same bytes here, and reading must leave them as they are.
    for (int32_t row = 0; row < 4; ++row)
        EXPECT_EQ(objects.image()->readRow(row, pixels.data() + row * 64, 64, 64, 0), S_OK);
    EXPECT_EQ(pixels, expected);

    // A new size gives the image its own zero pixels again.
    EXPECT_EQ(objects.image()->setSize(16, 4), S_OK);
    uint8_t row[64];
    // Sevens, so that the zeros expected below can only come from readRow.
    std::memset(row, 7, sizeof row);
    EXPECT_EQ(objects.image()->readRow(3, row, 64, 64, 0), S_OK);
    EXPECT_EQ(std::vector<uint8_t>(row, row + 64), std::vector<uint8_t>(64, 0));
    // Zeroing the new picture must not reach into the memory that was borrowed before.
    EXPECT_EQ(pixels, expected);

    EXPECT_EQ(buffer->borrowPixels(nullptr, 16, 4), E_POINTER);
    EXPECT_EQ(buffer->borrowPixels(pixels.data(), 0, 4), E_INVALIDARG);
    // The same 2^31 byte limit as for setSize; the vector is far smaller, so the refusal has to
    // come before any pixel is touched.
    EXPECT_EQ(buffer->borrowPixels(pixels.data(), 32768, 16384), E_INVALIDARG);
    buffer->Release();
}

// Its buffer is kept for pictures of one size, yet every new picture
// starts with zero pixels.
TEST(HDX4Library, startsEachPictureOfTheSameSizeWithZeroPixels)
{
    HDX4Objects objects;
    ASSERT_TRUE(objects.isComplete());
    hdx4::IImage& image = *objects.image();
    const std::vector<uint8_t> ones(32, 1);
    std::vector<uint8_t> row(32, 7);
    EXPECT_EQ(image.setPixelFormat(hdx4::formatBGRA32), S_OK);
    EXPECT_EQ(image.setSize(8, 2), S_OK);
    EXPECT_EQ(image.readRow(1, row.data(), 32, 32, 0), S_OK);
    EXPECT_EQ(row, std::vector<uint8_t>(32, 0));
    EXPECT_EQ(image.writeRow(0, ones.data()), S_OK);
    EXPECT_EQ(image.writeRow(1, ones.data()), S_OK);
    // Setting the same size again begins a new picture. Only row 1 is written this time, so ones
    // in row 0 would be left over from the picture before.
    EXPECT_EQ(image.setSize(8, 2), S_OK);
    EXPECT_EQ(image.writeRow(1, ones.data()), S_OK);
    EXPECT_EQ(image.readRow(0, row.data(), 32, 32, 0), S_OK);
    EXPECT_EQ(row, std::vector<uint8_t>(32, 0));
    EXPECT_EQ(image.readRow(1, row.data(), 32, 32, 0), S_OK);
    EXPECT_EQ(row, ones);
    // The row never written reaches the enhancement as zero too: alpha 0,
    // invisible, so the ones alone decide, and it stays black.
    EXPECT_EQ(objects.enhancer()->process(&image), S_OK);
    EXPECT_EQ(image.readRow(0, row.data(), 32, 32, 0), S_OK);
    // Byte 3 of every four is the alpha of a BGRA pixel.
    for (size_t i = 3; i < row.size(); i += 4)
        EXPECT_EQ(row[i], 0) << i;
}

}
