// What the libmng decoders of the header pass and of playback share: making
// a decoder, reaching its owner from inside a callback, and the memory the
// decoder may take.
//
// libmng is C: an exception must not leave a callback. Callbacks catch what
// they meet, keep it in the owner's exception pointer and answer failure; the
// owner rethrows it once libmng has returned.
//
// libmng allocates what a file asks for: an embedded image of any size, a
// chunk that claims gigabytes. Each decoder therefore has a memory account
// with a limit, and every call into libmng runs inside a CDecoderMemoryScope
// of that account. An allocation beyond the limit fails, which libmng reports
// as running out of memory (MNG_OUTOFMEMORY).
#pragma once

// libmng's headers use FILE without including its header.
#include <cstdio>
#include <libmng.h>

#include <cstddef>
#include <cstdint>
#include <exception>
#include <utility>

namespace korvo::gui::format::mng {

// libmng's codes of a finished display and of a frame that waits.
inline constexpr mng_retcode resultDone = MNG_NOERROR;
inline constexpr mng_retcode resultWaiting = MNG_NEEDTIMERWAIT;

// The blocks libmng holds for one decoder. Before the header is known the
// limit is a fixed allowance; the canvas then adds room for two images of
// its size at 16 bits per channel. libmng's error paths may leave blocks
// behind (row buffers when a later allocation fails); the account frees
// them when it ends, after the decoder's cleanup.
class CDecoderMemory {
public:
    static constexpr int64_t baseLimit = int64_t{64} << 20;
    static constexpr int64_t bytesPerCanvasPixel = 16;

    CDecoderMemory() = default;
    ~CDecoderMemory();
    CDecoderMemory(const CDecoderMemory&) = delete;
    CDecoderMemory& operator=(const CDecoderMemory&) = delete;

    void allowCanvas(int64_t pixels) { m_limit = baseLimit + bytesPerCanvasPixel * pixels; }
    // A zero-filled block; null beyond the limit or when the heap has none.
    void* allocate(size_t size);
    // Gives a block of allocate back to its account.
    static void release(void* block);

private:
    struct SBlock;

    SBlock* m_blocks = nullptr;
    int64_t m_used = 0;
    int64_t m_limit = baseLimit;
};

// While it lives, libmng's allocations on this thread go to the account.
// Blocks remember their account, so a block freed later is given back to
// the account it came from. Every call into libmng runs inside one.
class CDecoderMemoryScope {
public:
    explicit CDecoderMemoryScope(CDecoderMemory& memory);
    ~CDecoderMemoryScope();
    CDecoderMemoryScope(const CDecoderMemoryScope&) = delete;
    CDecoderMemoryScope& operator=(const CDecoderMemoryScope&) = delete;

private:
    CDecoderMemory* m_previous;
};

// A decoder with the owner as user data, memory from the C heap (zero-filled,
// as libmng needs) and a trace callback that lets everything pass; null when
// libmng cannot make one. Call it inside a CDecoderMemoryScope.
mng_handle createDecoder(void* owner);

template <class Owner>
Owner& ownerOf(mng_handle handle)
{
    return *static_cast<Owner*>(mng_get_userdata(handle));
}

// Inside a catch block of a callback: keeps the exception unless one is
// kept already.
inline void keepCallbackError(std::exception_ptr& kept) noexcept
{
    if (!kept)
        kept = std::current_exception();
}

// Throws the kept exception, if any, and forgets it.
inline void rethrowCallbackError(std::exception_ptr& kept)
{
    if (kept)
        std::rethrow_exception(std::exchange(kept, nullptr));
}

}
