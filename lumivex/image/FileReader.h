// A file open for reading parts of it through the Win32 layer, closed with
// the reader.
#pragma once

#include "lumivex/image/FileBytes.h"

#include <cstdint>
#include <string>

namespace lvx {

class CFileReader {
public:
    explicit CFileReader(const std::string& utf8Path);
    ~CFileReader();
    CFileReader(const CFileReader&) = delete;
    CFileReader& operator=(const CFileReader&) = delete;

    // False when the file cannot be opened or its size read.
    bool isOpen() const { return m_file != nullptr; }
    uint64_t size() const { return m_size; }
    // The `count` bytes at `offset`; false when the file does not hold them
    // all or cannot be read.
    bool read(uint64_t offset, size_t count, FileBytes& bytes);
    // As above, into the caller's `count` bytes.
    bool read(uint64_t offset, size_t count, uint8_t* target);

private:
    void* m_file = nullptr;
    uint64_t m_size = 0;
};

}
