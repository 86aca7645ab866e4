// Reading a file, whole or its start, into memory through the Win32 layer.
#pragma once

#include <cstdint>
#include <new>
#include <string>
#include <utility>
#include <vector>

namespace lvx {

// Leaves elements made without a value uninitialised: a buffer that is
// read into whole is not cleared first.
template <typename T>
struct SUninitialisedAllocator : std::allocator<T> {
    template <typename U>
    struct rebind {
        using other = SUninitialisedAllocator<U>;
    };

    SUninitialisedAllocator() = default;
    template <typename U>
    SUninitialisedAllocator(const SUninitialisedAllocator<U>&) noexcept
    {
    }

    template <typename U>
    void construct(U* element) noexcept
    {
        ::new (static_cast<void*>(element)) U;
    }
    template <typename U, typename... Args>
    void construct(U* element, Args&&... args)
    {
        ::new (static_cast<void*>(element)) U(std::forward<Args>(args)...);
    }
};

using FileBytes = std::vector<uint8_t, SUninitialisedAllocator<uint8_t>>;

// False when the file cannot be opened or read.
bool readFileBytes(const std::string& utf8Path, FileBytes& bytes);

// The file's size and its first `count` bytes, or all of them when it is
// shorter; false when the file cannot be opened or read.
bool readFileStart(const std::string& utf8Path, size_t count, FileBytes& bytes, uint64_t& fileSize);

}
