// A stand-in for the enhancement library: objects that record every call
// and fail the one operation a test names, and an entry point for
// CHDX4ImageEnhancer::createWith. One library at a time (the entry point is
// a plain function): the newest FakeHDX4Library answers it.
#pragma once

#include "lumivex/hdx4/HDX4Interfaces.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace picturetest {

class FakeHDX4Library {
public:
    // Remembers the library that was current, so that nested ones can hand back to it. They must
    // end in reverse order of creation.
    FakeHDX4Library() : m_previous(current) { current = this; }
    ~FakeHDX4Library() { current = m_previous; }
    // The fake objects refer to the library they were built in, and the current pointer holds its
    // address, so a copy would point back at the original.
    FakeHDX4Library(const FakeHDX4Library&) = delete;
    FakeHDX4Library& operator=(const FakeHDX4Library&) = delete;

    // Needs a living library, as it forwards to the current one without checking for null.
    static HRESULT getClassObject(REFCLSID classId, REFIID interfaceId, void** object)
    {
        return current->classObject(classId, interfaceId, object);
    }

    // The operation that fails with E_FAIL ("DllGetClassObject",
    // "CreateInstance", "createEnhancer", ...); empty: none.
    std::string failing;
    // Fails with E_FAIL yet hands its object out, as a broken library might.
    std::string failingWithObject;
    // Hands out no object, yet answers S_OK.
    std::string answeringNull;
    // The image answers iidImageBuffer and works on the rows it borrows.
    bool offersImageBuffer = false;
    // Memory of the caller, which must outlive its use here. Null means that the image works on
    // its own rows; borrowPixels sets it and setSize clears it.
    uint8_t* borrowed = nullptr;
    // Every call as "<operation> <arguments>".
    std::vector<std::string> calls;
    // The rows written, each width x 4 bytes.
    std::vector<std::vector<uint8_t>> rows;
    // Pixels per row, set by setSize or borrowPixels. Row sizes and offsets are computed from it,
    // so one of the two must come before any row is written.
    int32_t width = 0;

    // References held by the program on each object.
    int factoryReferences = 0;
    // Each count starts at 0, grows with every hand-out or AddRef, and is back at 0 once the
    // program has released all it was given.
    int processorReferences = 0;
    int enhancerReferences = 0;
    int imageReferences = 0;
    int imageBufferReferences = 0;

private:
    // Common base of the fake objects. The count is a reference to the library's public counter,
    // and reaching 0 deletes nothing, because the objects are members of the library.
    template <class Interface>
    struct TFake : Interface {
        TFake(FakeHDX4Library& owner, int& count, const char* label) : library(owner), references(count), name(label)
        {
        }
        HRESULT QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
        ULONG AddRef() override { return static_cast<ULONG>(++references); }
        // Recorded by label, as in "factory.Release", so that a test can check the order of
        // releases. One release too many shows as a negative count.
        ULONG Release() override
        {
            library.calls.push_back(std::string(name) + ".Release");
            return static_cast<ULONG>(--references);
        }

        FakeHDX4Library& library;
        int& references;
        const char* name;

    protected:
        // Protected and not virtual, so that no object can be deleted through this base; the final
        // classes below make their own destructors public.
        ~TFake() = default;
    };

    class SFactory final : public TFake<hdx4::IClassFactory> {
    public:
        using TFake::TFake;
        ~SFactory() = default;
        HRESULT CreateInstance(hdx4::IObject* outer, REFIID interfaceId, void** object) override
        {
            // Recorded before the outcome is decided, so a call told to fail is listed too. A
            // request for the processor without an outer object reads "CreateInstance processor".
            library.calls.push_back(std::string("CreateInstance") + (outer ? " outer" : "")
                                    + (interfaceId == hdx4::iidProcessor ? " processor" : " other"));
            return library.handOut("CreateInstance", &library.m_processor, library.processorReferences, object);
        }
        HRESULT LockServer(BOOL) override { return S_OK; }
    };

    class SProcessor final : public TFake<hdx4::IProcessor> {
    public:
        using TFake::TFake;
        ~SProcessor() = default;
        HRESULT createImage(hdx4::IImage** image) override
        {
            library.calls.push_back("createImage");
            return library.handOut("createImage", &library.m_image, library.imageReferences,
                                   reinterpret_cast<void**>(image));
        }
        // The entry tells whether the expected interface was asked for, but the enhancer is handed
        // out either way.
        HRESULT createEnhancer(GUID interfaceId, hdx4::IEnhancer** enhancer) override
        {
            library.calls.push_back(std::string("createEnhancer")
                                    + (interfaceId == hdx4::iidEnhancer ? " enhancer" : " other"));
            return library.handOut("createEnhancer", &library.m_enhancer, library.enhancerReferences,
                                   reinterpret_cast<void**>(enhancer));
        }
    };

    class SImage final : public TFake<hdx4::IImage> {
    public:
        using TFake::TFake;
        ~SImage() = default;
        // Replaces the base's plain refusal. A request that is turned down leaves null in the
        // result and no entry in the calls.
        HRESULT QueryInterface(REFIID interfaceId, void** object) override
        {
            *object = nullptr;
            if (interfaceId != hdx4::iidImageBuffer || !library.offersImageBuffer)
                return E_NOINTERFACE;
            // Goes by the name "QueryInterface", so a test can make this step fail even when the
            // buffer is offered.
            return library.handOut("QueryInterface", &library.m_imageBuffer, library.imageBufferReferences, object);
        }
        HRESULT reserved3() override { return E_NOTIMPL; }
        HRESULT reserved4() override { return E_NOTIMPL; }
        HRESULT reserved5() override { return E_NOTIMPL; }
        HRESULT reserved6() override { return E_NOTIMPL; }
        // Drops any borrowed memory and starts with h empty rows. The state changes even when the
        // call is told to fail, since only the answer comes from record.
        HRESULT setSize(int32_t w, int32_t h) override
        {
            library.borrowed = nullptr;
            library.width = w;
            library.rows.assign(static_cast<size_t>(h), {});
            return library.record("setSize", std::to_string(w) + " " + std::to_string(h));
        }
        HRESULT reserved8() override { return E_NOTIMPL; }
        HRESULT setPixelFormat(int32_t code) override
        {
            return library.record("setPixelFormat", std::to_string(code));
        }
        HRESULT reserved10() override { return E_NOTIMPL; }
        HRESULT reserved11() override { return E_NOTIMPL; }
        HRESULT writeRow(int32_t row, const void* pixels) override
        {
            const auto* bytes = static_cast<const uint8_t*>(pixels);
            // A row outside the size set before throws from at(). The source must hold width * 4
            // bytes, so 12 for a width of 3.
            library.rows.at(static_cast<size_t>(row)).assign(bytes, bytes + library.width * 4);
            // Widened to 64 bits before multiplying, so that a large picture can't overflow the
            // offset. Row 2 at a width of 5 starts at byte 40.
            uint8_t* borrowedRow = library.borrowed ? library.borrowed + int64_t{row} * library.width * 4 : nullptr;
            // Skipped when the caller writes from the borrowed row itself, since memcpy must not
            // be given overlapping memory.
            if (borrowedRow && borrowedRow != bytes)
                std::memcpy(borrowedRow, bytes, static_cast<size_t>(library.width) * 4);
            return library.record("writeRow", std::to_string(row));
        }
        // The last three arguments are only recorded; the number of bytes handed back is that of
        // the row written. A row that was not written is empty and leaves the destination as it
        // was.
        HRESULT readRow(int32_t row, void* destination, int32_t byteCount, int32_t capacity, int32_t last) override
        {
            // Hands back each byte inverted, so the result shows where it came
            // from; a borrowed row read into itself already is.
            const std::vector<uint8_t>& source = library.rows.at(static_cast<size_t>(row));
            auto* bytes = static_cast<uint8_t*>(destination);
            const bool readIntoItself =
                library.borrowed && bytes == library.borrowed + int64_t{row} * library.width * 4;
            // 0x10 comes back as 0xEF. The complement is computed as an int, hence the cast back
            // to a byte.
            for (size_t i = 0; i < source.size() && !readIntoItself; ++i)
                bytes[i] = static_cast<uint8_t>(~source[i]);
            return library.record("readRow",
                                  std::to_string(row) + " " + std::to_string(byteCount) + " "
                                      + std::to_string(capacity) + " " + std::to_string(last));
        }
    };

    class SImageBuffer final : public TFake<hdx4::IImageBuffer> {
    public:
        using TFake::TFake;
        ~SImageBuffer() = default;
        // Keeps the pointer without copying the pixels. The h empty rows still matter: their
        // number tells process how high the picture is.
        HRESULT borrowPixels(void* pixels, int32_t w, int32_t h) override
        {
            library.borrowed = static_cast<uint8_t*>(pixels);
            library.width = w;
            library.rows.assign(static_cast<size_t>(h), {});
            return library.record("borrowPixels", std::to_string(w) + " " + std::to_string(h));
        }
    };

    class SEnhancer final : public TFake<hdx4::IEnhancer> {
    public:
        using TFake::TFake;
        ~SEnhancer() = default;
        // The second value is written as eight hex digits, so 255 reads 0x000000FF. The longest
        // text is five numbers of 11 characters, one of 10 and five spaces, 70 in all, which fits
        // the buffer.
        HRESULT setParameters(int32_t a, int32_t b, int32_t c, int32_t d, int32_t e, int32_t f) override
        {
            char text[96];
            std::snprintf(text, sizeof text, "%d 0x%08X %d %d %d %d", a, static_cast<unsigned>(b), c, d, e, f);
            return library.record("setParameters", text);
        }
        HRESULT reserved4() override { return E_NOTIMPL; }
        HRESULT process(hdx4::IImage* image) override
        {
            // Borrowed rows are the picture, processed where they lie: each
            // byte inverted, as readRow hands back the rows written.
            if (library.borrowed) {
                // Two rows of width 3 make 24 bytes, taken as one block without gaps between the
                // rows.
                const size_t bytes = library.rows.size() * static_cast<size_t>(library.width) * 4;
                for (size_t i = 0; i < bytes; ++i)
                    library.borrowed[i] = static_cast<uint8_t>(~library.borrowed[i]);
            }
            // Names the image by address, so a test sees whether the one handed out by createImage
            // was passed in. Without borrowed memory nothing is inverted here; that is left to
            // readRow.
            return library.record("process", image == &library.m_image ? "image" : "other");
        }
    };

    HRESULT classObject(REFCLSID classId, REFIID interfaceId, void** object)
    {
        calls.push_back(std::string("DllGetClassObject")
                        + (classId == hdx4::clsidProcessor ? " processor" : " other")
                        + (interfaceId == hdx4::iidClassFactory ? " factory" : " other"));
        return handOut("DllGetClassObject", &m_factory, factoryReferences, object);
    }

    // The object with one more reference, unless the operation is told to
    // fail or to answer null.
    HRESULT handOut(const std::string& operation, hdx4::IObject* objectToGive, int& references, void** object)
    {
        *object = nullptr;
        if (operation == failing)
            return E_FAIL;
        if (operation == answeringNull)
            return S_OK;
        // Counted also for an operation that answers E_FAIL with its object, so the count returns
        // to 0 only if the program releases it despite the failure. A name set in failing has
        // returned before this and hands out nothing.
        ++references;
        *object = objectToGive;
        return operation == failingWithObject ? E_FAIL : S_OK;
    }

    // The failing name is compared without the arguments: "writeRow" fails for every row, while
    // the calls still list "writeRow 0", "writeRow 1" and so on.
    HRESULT record(const std::string& operation, const std::string& arguments)
    {
        calls.push_back(operation + " " + arguments);
        return operation == failing ? E_FAIL : S_OK;
    }

    // Inline, so that all sources including this header share one pointer.
    static inline FakeHDX4Library* current = nullptr;
    FakeHDX4Library* m_previous;
    // The objects bind to the counters declared above, and their labels become the prefixes of the
    // release entries.
    SFactory m_factory{*this, factoryReferences, "factory"};
    SProcessor m_processor{*this, processorReferences, "processor"};
    SEnhancer m_enhancer{*this, enhancerReferences, "enhancer"};
    SImage m_image{*this, imageReferences, "image"};
    SImageBuffer m_imageBuffer{*this, imageBufferReferences, "imageBuffer"};
};

}
