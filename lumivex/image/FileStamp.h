// What tells one state of a file from another without reading it: the
// file that a path names (its device and inode: a file put in its place is
// another), its size, and the times of its last write and of its last
// change of any kind, to the nanosecond. Every write sets the change time
// to the moment, and no program can set it back, so a file whose stamp is
// unchanged holds the bytes it held.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace korvo {
class IURI;
}

namespace lvx {

struct SFileStamp {
    uint64_t device = 0;
    uint64_t inode = 0;
    int64_t size = 0;
    int64_t writtenNs = 0;
    int64_t changedNs = 0;

    friend bool operator==(const SFileStamp&, const SFileStamp&) = default;
};

// The stamp of the file at the end of the path's links; nothing when there
// is none or it cannot be read.
std::optional<SFileStamp> fileStampOf(const std::string& utf8Path);
// The same for the file a URI names.
std::optional<SFileStamp> fileStampOf(const korvo::IURI& file);

}
