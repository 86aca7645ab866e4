// Replacing a file without ever leaving it half-written: the new contents go
// into a temporary file in the same folder, which is flushed to disk and
// renamed over the file only when complete (the folder is synchronised
// after). Whatever fails before, the file keeps its old bytes and the
// temporary file is removed.
//
//     CFileReplacement replacement(path);
//     if (replacement.begin() && writeInto(replacement.temporaryPath()) && replacement.commit())
//         ... the file holds the new contents
//
// A replacement keeps the old file's permission bits and, where the process
// may, its owner and group; a new file gets 0666 less the umask. A target
// that is a symbolic link is written through: the file at the end of the
// link's chain is replaced (LinkedFile.h), the link stays.
//
// The temporary name starts with "." and ends in ".tmp", so folder listings
// of pictures never show it. The replacement marks its temporary file with
// an extended attribute naming the file's inode, and holds an flock lock on
// it while the file is its own; the first begin of a run in a folder
// removes the folder's marked temporary files that nobody holds and nobody
// wrote for ten minutes, which writers that were killed left behind. A
// user's file named like a temporary, a copy of one and the unmarked
// temporaries of older versions or of file systems without user attributes
// stay. A replacement of another writer's temporary (a metadata copy's)
// leaves a marked temporary. One thread uses an object.
#pragma once

#include <cstdint>
#include <string>

namespace lvx {

class CFileReplacement {
public:
    explicit CFileReplacement(std::string targetPath);
    // Removes the temporary file unless it was committed.
    ~CFileReplacement();
    CFileReplacement(const CFileReplacement&) = delete;
    CFileReplacement& operator=(const CFileReplacement&) = delete;

    // Creates the empty temporary file with the target's owner and
    // permissions; false when the folder takes none.
    bool begin();
    // Why begin, write or commit failed: the system's error number (errno)
    // of the call that failed, 0 when none gave one.
    int error() const { return m_error; }
    // The folder the file is written into, as the system names it (links
    // and ".." resolved where they can be): once begin has run, that of the
    // file a link leads to.
    std::string folderPath() const;
    const std::string& temporaryPath() const { return m_temporaryPath; }
    // The temporary file's whole contents, written through the descriptor
    // the replacement holds.
    bool write(const uint8_t* bytes, size_t count);
    // Flushes the temporary file (whoever wrote it) and renames it over the
    // target, then flushes the folder; false leaves the target as it was.
    bool commit();

private:
    void releaseLock();

    std::string m_targetPath;
    std::string m_temporaryPath;
    // The locked descriptor of the temporary file, -1 when there is none.
    int m_lock = -1;
    int m_error = 0;
    bool m_committed = false;
};

}
