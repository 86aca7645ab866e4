// A chunk-file base stream over a Win32 file handle, which it owns and closes.
#pragma once

#include "chunkfile/BaseStream.h"
#include "winapi/base.h"

namespace chf {

// Opens an existing file for shared reading; INVALID_HANDLE_VALUE on failure
// (the last error tells why).
HANDLE openFileHandle(const char16_t* path);

class CWinFileStream : public CBaseStream {
public:
    explicit CWinFileStream(HANDLE file);

    uint64_t getPosition() override;
    uint64_t getSize() override;
    void seek(uint64_t position) override;
    void write(const void* buffer, uint32_t count) override;
    void read(void* buffer, uint32_t count) override;

    void setSize(uint64_t size) override;
    void extendTo(uint64_t size) override;

    enum class Failure { position, size, seek, write, read, setSize, extendTo };
    [[noreturn]] void fail(Failure failure);

protected:
    ~CWinFileStream() override;

private:
    // Seeks without failing; false when the platform refused.
    bool trySeek(uint64_t position);
    void resize(uint64_t size, Failure failure);

    HANDLE m_file;
};

}
