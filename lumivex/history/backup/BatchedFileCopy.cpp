/*
 * Copies files at once but leaves forcing them to disk to a later single pass. copy records each
 * target with its chain of parent folders, and flush syncs the files and then the folders. The
 * lists are emptied only after every sync has succeeded, so a flush that threw still has all
 * entries for another try.
 */
#include "lumivex/history/backup/BatchedFileCopy.h"

#include "korvo/Errors.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <unistd.h>

namespace lvx {

namespace {

[[noreturn]] void fail(const char* what, const std::string& path, const std::string& reason)
{
    const std::string text = std::string(what) + " '" + path + "' (" + reason + ").";
    throw korvo::CFileError(korvo::String::fromUTF8Count(reinterpret_cast<const uint8_t*>(text.data()),
                                                         static_cast<int32_t>(text.size())));
}

void flushPath(const std::string& path, int flags)
{
    const int descriptor = ::open(path.c_str(), flags | O_CLOEXEC);
    if (descriptor < 0)
        fail("Cannot open", path, std::strerror(errno));
    const int result = ::fsync(descriptor);
    // Kept before close, which may overwrite errno.
    const int error = errno;
    ::close(descriptor);
    if (result != 0)
        fail("Cannot flush", path, std::strerror(error));
}

}

void CBatchedFileCopy::copy(const std::string& sourcePath, const std::string& targetPath)
{
    std::error_code error;
    // The status of the link itself is asked for, so even a link that points nowhere counts as an
    // existing target.
    if (std::filesystem::exists(std::filesystem::symlink_status(targetPath, error)))
        fail("Cannot copy over", targetPath, "the file exists");
    if (!std::filesystem::copy_file(sourcePath, targetPath, std::filesystem::copy_options::none, error)) {
        std::error_code ignored;
        // If the target appeared between the check and the copy, it belongs to someone else and
        // must stay.
        if (error != std::errc::file_exists)
            std::filesystem::remove(targetPath, ignored);
        fail("Cannot copy to", targetPath, error.message());
    }
    m_files.push_back(targetPath);
    // The folders on the way may be new too: their entries need flushing.
    std::filesystem::path folder = std::filesystem::path(targetPath).parent_path();
    // For "/a/b/c.jpg" this records "/a/b", "/a" and "/". It stops early at a folder already in
    // the set, because that folder's parents were recorded with it.
    while (m_folders.insert(folder.string()).second && folder.has_relative_path())
        folder = folder.parent_path();
}

void CBatchedFileCopy::flush()
{
    for (const std::string& file : m_files)
        flushPath(file, O_RDONLY);
    for (const std::string& folder : m_folders)
        flushPath(folder, O_RDONLY | O_DIRECTORY);
    m_files.clear();
    m_folders.clear();
}

}
