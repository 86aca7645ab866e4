// Copies of many files made durable together: each copy goes unflushed
// under its final name (never over a file that is there), and flush then
// forces every copy and the folders on its way to the disk. Much
// faster than flushing file by file; nothing may rely on a copy before
// flush returns. One thread uses an object.
#pragma once

#include <set>
#include <string>
#include <vector>

namespace lvx {

class CBatchedFileCopy {
public:
    // Paths are UTF-8. Throws korvo::CFileError when the target exists or
    // the copy fails; a half-written target is removed.
    void copy(const std::string& sourcePath, const std::string& targetPath);
    // Throws korvo::CFileError when a copy or folder cannot be flushed.
    void flush();

private:
    std::vector<std::string> m_files;
    std::set<std::string> m_folders;
};

}
