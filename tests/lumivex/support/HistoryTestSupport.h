// What the tests of operations and histories share: the process-wide working
// image set to a picture for the test's time, operation doubles (and the
// enhancer's, FakeEnhancer.h), a history database in memory over a temporary folder, and a
// system service and file-system manager over the real disk.
#pragma once

#include "lumivex/history/backup/ImageHistoryDataBase.h"
#include "lumivex/history/operations/Operation.h"
#include "lumivex/image/PictureToolsFixture.h"
// FreeImage.h defines _WINDOWS_ for its own types; wx's headers would take
// it for <windows.h>.
#undef _WINDOWS_
#include "lumivex/image/WorkingImage.h"
#include "lumivex/support/FakeEnhancer.h"
#include "lumivex/tools/ToolManager.h"

#include "korvo/Cast.h"
#include "korvo/Errors.h"
#include "korvo/FileSystem.h"
#include "korvo/gui/image/RGBAPixelFormat.h"

#include "support/StringText.h"
#include "support/TemporaryFolder.h"
#include "support/TestSystem.h"

#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace historytest {

using picturetest::pixelAt;
using picturetest::SPixel;

// The working image's format and picture for the object's lifetime.
class ScopedWorkingPicture {
public:
    // The initializers read the old format and picture before the body replaces both, so the
    // destructor has something to go back to. The picture is dereferenced unchecked and must not
    // be null.
    explicit ScopedWorkingPicture(korvo::P<korvo::gui::IImage> picture)
        : m_format(working()->getPixelFormat())
        , m_picture(working()->getImage())
    {
        working()->setPixelFormat(picturetest::workingFormat(8).get());
        working()->setImage(*picture);
    }
    // The working image has no way back to holding no picture: without a
    // previous one the test's picture stays.
    ~ScopedWorkingPicture()
    {
        if (m_picture)
            working()->setImage(*m_picture);
        working()->setPixelFormat(m_format.get());
    }
    // A copy would put the old picture and format back a second time, at the end of its own
    // lifetime.
    ScopedWorkingPicture(const ScopedWorkingPicture&) = delete;
    ScopedWorkingPicture& operator=(const ScopedWorkingPicture&) = delete;

    static const korvo::P<lvx::CWorkingImage>& working() { return lvx::CWorkingImage::getInstance(); }
    static korvo::P<korvo::gui::IImage> current() { return working()->getImage(); }

private:
    korvo::P<korvo::gui::IRGBAPixelFormat> m_format;
    korvo::P<korvo::gui::IImage> m_picture;
};

// A small picture whose pixels differ from each other, half transparent.
inline korvo::P<korvo::gui::IRGBAImage> samplePicture(int32_t width = 3, int32_t height = 2)
{
    // The pixel at (2, 1) gets 10 + 80 = 90, 20 + 50 = 70, 30 + 40 + 10 = 80 and 128 + 2 = 130.
    // The casts wrap in larger pictures: from x = 7 the first value exceeds 255 (290 becomes 34),
    // and from y = 5 the second does.
    return picturetest::makeImage(width, height, 8, [](int32_t x, int32_t y) {
        return SPixel{static_cast<uint8_t>(10 + x * 40), static_cast<uint8_t>(20 + y * 50),
                      static_cast<uint8_t>(30 + x * 20 + y * 10), static_cast<uint8_t>(128 + x)};
    });
}

// Collects row by row, so pixel (x, y) lands at index y * width + x: in a picture 3 wide, (1, 1)
// is element 4. Two pictures of equal size can thus be compared as vectors, but the vector alone
// does not tell 3x2 from 2x3.
inline std::vector<SPixel> pixelsOf(korvo::gui::IImage& picture)
{
    std::vector<SPixel> pixels;
    const korvo::CSize size = picture.getSize();
    for (int32_t y = 0; y < size.height; ++y) {
        for (int32_t x = 0; x < size.width; ++x)
            pixels.push_back(pixelAt(picture, x, y));
    }
    return pixels;
}

// Adds `step` to the blue byte (revert subtracts it) and counts its calls;
// can be made to throw or to take itself back.
class CStepOperation : public lvx::COperationBase {
public:
    explicit CStepOperation(int32_t stepValue, bool takesItselfBack = false)
        : step(stepValue)
        , undoable(takesItselfBack)
    {
    }

    bool canUndo() override { return undoable; }
    bool canRedo() override { return true; }
    korvo::P<korvo::gui::IImage> apply(korvo::gui::IImage& picture) override
    {
        // Counted before the work, so a call that throws is counted too.
        ++applyCount;
        return shifted(picture, step);
    }
    korvo::P<korvo::gui::IImage> revert(korvo::gui::IImage& picture) override
    {
        ++revertCount;
        // Without undoable the answer is null and shifted() is not reached, so throws has no
        // effect here; the call has been counted all the same.
        return undoable ? shifted(picture, -step) : nullptr;
    }

    int32_t step;
    bool undoable;
    bool throws = false;
    int32_t applyCount = 0;
    int32_t revertCount = 0;

private:
    korvo::P<korvo::gui::IImage> shifted(korvo::gui::IImage& picture, int32_t by)
    {
        if (throws)
            throw korvo::CError(korvo::String("step failed"));
        // The shift is written to this new image in the 8-bit working format, and the caller's
        // picture is only read.
        const auto result = korvo::gui::newRGBAImageFrom(picture, *picturetest::workingFormat(8));
        uint8_t* pixels = result->getFirstRow();
        // i counts pixels and i * 4 is the first byte of each, which relies on rows of four-byte
        // pixels with no padding between them. The sum wraps instead of being capped, so reverting
        // is exact: 250 + 10 is stored as 4, and 4 - 10 is stored as 250 again.
        for (int32_t i = 0; i < result->getSize().width * result->getSize().height; ++i)
            pixels[i * 4] = static_cast<uint8_t>(pixels[i * 4] + by);
        return result;
    }
};

inline korvo::P<CStepOperation> stepOperation(int32_t step, bool undoable = false)
{
    return korvo::adopt(new CStepOperation(step, undoable));
}

inline std::string pathOf(const korvo::IURI* uri)
{
    return testsupport::utf8(korvo::uriToNativePath(uri, false));
}

// The inverse of pathOf: the path's text is taken as UTF-8 here and given as UTF-8 there.
inline korvo::P<korvo::IURI> uriOfPath(const std::filesystem::path& path)
{
    return korvo::nativePathToURI(testsupport::fromUtf8(path.string()));
}

// The test system with file moves, copies and deletions on the disk.
class CDiskTestSystem : public testsupport::CTestSystem {
public:
    // The last argument is ignored: rename replaces an existing target file whatever the caller
    // passed. The failure switch is tested before the disk is touched, so a refused move leaves
    // source and target as they were. Failures of the disk itself arrive as std::filesystem
    // errors, not as korvo::CError.
    void moveFile(const korvo::IURI* source, const korvo::IURI* target, bool) override
    {
        if (failMoves)
            throw korvo::CError(korvo::String("move refused"));
        std::filesystem::rename(pathOf(source), pathOf(target));
    }
    // As the platform's: written beside the target and renamed over it, so
    // a link there is replaced.
    void copyFile(const korvo::IURI* source, const korvo::IURI* target, bool) override
    {
        const std::filesystem::path to = pathOf(target);
        // For a target "a/photo.jpg" the copy is first written to "a/.photo.jpg.copy". Staying in
        // the target's folder keeps the rename within one file system, and overwrite_existing
        // below lets a leftover of an earlier attempt be replaced.
        const std::filesystem::path written = to.parent_path() / ("." + to.filename().string() + ".copy");
        std::filesystem::copy_file(pathOf(source), written, std::filesystem::copy_options::overwrite_existing);
        std::filesystem::rename(written, to);
    }
    // Answers false when nothing was there. A link is removed itself and its target stays.
    bool deleteFile(const korvo::IURI* uri) override { return std::filesystem::remove(pathOf(uri)); }
    // Follows links, so a link to a file counts as one, while a folder or a link to nothing does
    // not.
    bool fileExists(const korvo::IURI* uri) override { return std::filesystem::is_regular_file(pathOf(uri)); }

    // Consulted by moveFile alone; copies and deletions go on working while it is set.
    bool failMoves = false;
};

// An entry of the disk as the platform's file system reports it: a link
// answers for its target and carries the link bit 0x400, a dot-name is
// hidden, a file its owner may not write is read-only. Creation times live
// in the manager's table.
class CDiskFileObject : public korvo::CObject, public korvo::IFileObjectCursor {
public:
    // The table is kept by reference, so the manager that owns it must outlive the cursors and
    // file objects it hands out.
    CDiskFileObject(std::map<std::string, int64_t>& creationTimes, std::vector<std::filesystem::path> entries)
        : m_creationTimes(creationTimes)
        , m_entries(std::move(entries))
    {
    }

    // The index starts at -1, before the first entry, so next() has to be called before a getter
    // is used. With two entries the calls answer true, true, false.
    bool next() override { return ++m_index < static_cast<int64_t>(m_entries.size()); }
    bool isFolder() override { return std::filesystem::is_directory(current()); }
    bool isFile() override { return std::filesystem::is_regular_file(current()); }
    int64_t getSize() override { return static_cast<int64_t>(std::filesystem::file_size(current())); }
    uint32_t getAttributes() override
    {
        // is_symlink looks at the link itself, whereas status below follows it: the link bit
        // describes the entry and the read-only bit its target.
        uint32_t attributes = std::filesystem::is_symlink(current()) ? 0x400u : 0;
        if (current().filename().string().starts_with("."))
            attributes |= korvo::IFileObject::attributeHidden;
        const auto permissions = std::filesystem::status(current()).permissions();
        // Only the owner's write bit decides: mode 0644 is writable, 0444 is read-only, whatever
        // group and others may do.
        if ((permissions & std::filesystem::perms::owner_write) == std::filesystem::perms::none)
            attributes |= korvo::IFileObject::attributeReadOnly;
        return attributes;
    }
    korvo::P<korvo::IURI> getURI() override
    {
        std::string path = current().string();
        // The closing slash marks the URI as a folder's. isFolder follows links, so a link to a
        // folder gets one too.
        if (isFolder())
            path += "/";
        return korvo::nativePathToURI(testsupport::fromUtf8(path));
    }
    // The table is keyed by the path's text. A path without an entry answers 0 and gains an entry
    // with that value, and a file moved to another path does not take its time along.
    int64_t getCreationTime() override { return m_creationTimes[current().string()]; }
    // Changes the table only, not the disk; other objects of the same manager see the new time
    // under the same path.
    void setCreationTime(int64_t time) override { m_creationTimes[current().string()] = time; }
    korvo::String getName() override { return testsupport::fromUtf8(current().filename().string()); }

    bool isContainer() override { return isFolder(); }
    bool mayHaveSubFolders() override { return isFolder(); }
    bool isFileSystemAncestor() override { return false; }
    // These bodies need no return statement because notImplemented is marked noreturn and leaves
    // by throwing.
    int64_t getAccessTime() override { notImplemented("getAccessTime"); }
    int64_t getModificationTime() override { notImplemented("getModificationTime"); }
    void setAttributes(uint32_t) override { notImplemented("setAttributes"); }
    korvo::P<korvo::IURI> getIcon(bool) override { notImplemented("getIcon"); }
    korvo::P<korvo::IFileObjectCursor> getFolderCursor() override { notImplemented("getFolderCursor"); }

private:
    [[noreturn]] static void notImplemented(const char* name) { throw korvo::CMethodNotImplementedError(name); }
    // at() makes misuse visible: before the first next() the index -1 converts to a huge size_t,
    // and past the end it equals or exceeds the size, so both throw std::out_of_range.
    const std::filesystem::path& current() const { return m_entries.at(static_cast<size_t>(m_index)); }

    std::map<std::string, int64_t>& m_creationTimes;
    std::vector<std::filesystem::path> m_entries;
    int64_t m_index = -1;
};

// Folder cursors and file objects over the disk.
class CDiskFileSystemManager : public korvo::CObject, public korvo::IFileSystemManager {
public:
    korvo::P<korvo::IFileObjectCursor> getFolderCursor(const korvo::IURI* folder) override
    {
        // The listing is read in full here, so files made or deleted later do not change what the
        // cursor walks over. It does not descend into subfolders, its order is unspecified, and a
        // missing folder throws.
        std::vector<std::filesystem::path> entries;
        for (const auto& entry : std::filesystem::directory_iterator(pathOf(folder)))
            entries.push_back(entry.path());
        return korvo::adopt(new CDiskFileObject(creationTimes, std::move(entries)));
    }
    korvo::P<korvo::IFileObject> getFileObject(const korvo::IURI* uri) override
    {
        // A single file is a cursor with one entry, already moved onto it by next(), since the
        // getters would throw at index -1. Existence is not checked: for a missing path the object
        // is still returned, and isFile() and isFolder() answer false.
        auto object = korvo::adopt(new CDiskFileObject(creationTimes, {std::filesystem::path(pathOf(uri))}));
        object->next();
        return object;
    }

    void addFileSystem(korvo::P<korvo::IFileSystem>) override { notImplemented("addFileSystem"); }
    bool removeFileSystem(korvo::IFileSystem*) override { notImplemented("removeFileSystem"); }
    bool supportsURI(const korvo::IURI*) override { return true; }
    bool supportsVolumeID(const korvo::String&) override { return false; }
    korvo::P<korvo::IFileSystemVolume> getVolumeOfURI(const korvo::IURI*) override
    {
        notImplemented("getVolumeOfURI");
    }
    korvo::P<korvo::IFileSystemVolume> getVolume(const korvo::String&) override { notImplemented("getVolume"); }
    korvo::P<korvo::IConstEnum> getVolumes(const korvo::String&) override { notImplemented("getVolumes"); }
    void addVolumeListener(korvo::IFileSystemVolumeListener*) override { notImplemented("addVolumeListener"); }
    void addOwnedVolumeListener(korvo::P<korvo::IFileSystemVolumeListener>) override
    {
        notImplemented("addOwnedVolumeListener");
    }
    bool removeVolumeListener(korvo::IFileSystemVolumeListener*) override { notImplemented("removeVolumeListener"); }
    uint64_t getFreeSpace(const korvo::IURI*) override { notImplemented("getFreeSpace"); }
    korvo::P<korvo::IConstEnum> getRootObjects() override { notImplemented("getRootObjects"); }
    korvo::P<korvo::IConstEnum> getObjectPath(const korvo::IURI*) override { notImplemented("getObjectPath"); }
    korvo::P<korvo::IFileObjectCursor> getShellFolderCursor(const korvo::IURI*) override
    {
        notImplemented("getShellFolderCursor");
    }

    // Shared by reference with the objects handed out above, which is how a time set through one
    // is read through another. Tests can also fill it directly, using the native path as key.
    std::map<std::string, int64_t> creationTimes;

private:
    [[noreturn]] static void notImplemented(const char* name) { throw korvo::CMethodNotImplementedError(name); }
};

// The disk system service, the disk file-system manager and a recording log
// manager installed for the object's lifetime.
class ScopedDiskServices {
public:
    // std::exchange installs the new global and hands back the old one in a single step. The
    // initializers can use system, fileSystem and log because those members are declared first and
    // therefore already exist.
    ScopedDiskServices()
        : m_system(system)
        , m_previousFileSystem(std::exchange(korvo::IFileSystemManager::global, fileSystem))
        , m_previousLog(std::exchange(korvo::ILogManager::global, log))
    {
    }
    ~ScopedDiskServices()
    {
        // Only these two globals are put back by hand. m_system is destroyed after this body and
        // before the system object it was given.
        korvo::IFileSystemManager::global = m_previousFileSystem;
        korvo::ILogManager::global = m_previousLog;
    }
    // A copy would restore the globals a second time, possibly over services installed since.
    ScopedDiskServices(const ScopedDiskServices&) = delete;
    ScopedDiskServices& operator=(const ScopedDiskServices&) = delete;

    // The log entries that contain the text.
    int32_t entriesWith(const std::string& text) const
    {
        // Counts entries, not occurrences: one entry holding the text twice adds 1.
        int32_t count = 0;
        for (const std::string& entry : log->entries)
            count += entry.find(text) != std::string::npos ? 1 : 0;
        return count;
    }

    korvo::P<CDiskTestSystem> system = korvo::adopt(new CDiskTestSystem);
    korvo::P<CDiskFileSystemManager> fileSystem = korvo::adopt(new CDiskFileSystemManager);
    korvo::P<picturetest::CRecordingLogManager> log = korvo::adopt(new picturetest::CRecordingLogManager);

private:
    testsupport::ScopedGlobalSystem m_system;
    korvo::P<korvo::IFileSystemManager> m_previousFileSystem;
    korvo::P<korvo::ILogManager> m_previousLog;
};

// A history database over a folder: pictures' backups in "backup/" under
// their own names, history files beside them as "<name>.xml" (or whatever
// historyFiles says).
class CFolderHistoryDatabase : public korvo::CObject, public lvx::IImageHistoryDataBase {
public:
    explicit CFolderHistoryDatabase(std::filesystem::path folder) : m_backupFolder(std::move(folder) / "backup")
    {
        // Makes missing parents as well and accepts a folder that already exists, so two databases
        // can be opened over the same folder in turn.
        std::filesystem::create_directories(m_backupFolder);
    }

    bool hasCreatedFiles() override { return !createdFiles.empty(); }
    // Rolling back, like removeAll, only forgets the recorded names; the files on the disk stay,
    // so a test sees that it was called by the list being empty.
    void rollback() override { createdFiles.clear(); }
    void removeAll() override { createdFiles.clear(); }
    void addCreatedFile(const korvo::IURI* file) override { createdFiles.push_back(pathOf(file)); }
    void removeBackup(const korvo::IURI* picture) override
    {
        // Removing a file that does not exist is no error, so a picture without a backup or
        // history can be passed. The history file is sought under the current historyExtension
        // only.
        std::filesystem::remove(backupPath(picture));
        std::filesystem::remove(historyPath(picture));
    }
    korvo::P<korvo::IURI> getBackup(const korvo::IURI* picture) override
    {
        const std::filesystem::path path = backupPath(picture);
        // Null tells the caller that there is no backup yet, unlike createBackup, which answers
        // the path in either case.
        return std::filesystem::exists(path) ? uriOfPath(path) : nullptr;
    }
    korvo::P<korvo::IURI> getHistoryFile(const korvo::IURI* picture) override
    {
        // Looks for the extension set in historyExtension, while createHistoryFile names new files
        // ".xml": with ".ini" set, a newly written ".xml" is not found here.
        const std::filesystem::path path = historyPath(picture);
        return std::filesystem::exists(path) ? uriOfPath(path) : nullptr;
    }
    korvo::P<korvo::IURI> getBackupFolder(const korvo::IURI*) override
    {
        ++backupFolderCalls;
        return korvo::nativePathToURI(testsupport::fromUtf8(m_backupFolder.string() + "/"));
    }
    korvo::P<korvo::IURI> createBackup(const korvo::IURI* picture, const korvo::IURI*) override
    {
        ++createBackupCalls;
        // An existing backup is kept, so it holds the picture as it was at the first call, even if
        // the picture has changed since. With makesBackups off nothing is copied, yet the URI of
        // the absent backup is still returned. Each call is counted.
        if (makesBackups && !std::filesystem::exists(backupPath(picture)))
            std::filesystem::copy_file(pathOf(picture), backupPath(picture));
        return uriOfPath(backupPath(picture));
    }
    korvo::P<korvo::IURI> createHistoryFile(const korvo::IURI* picture) override
    {
        if (!givesHistoryLocation)
            return nullptr;
        // Gives a location only; the caller writes the file. For "photo.jpg" it is
        // "backup/photo.jpg.xml".
        return uriOfPath(newHistoryPath(picture));
    }
    // The parent of "backup" is the folder given to the constructor.
    korvo::P<korvo::IURI> getFolder() override { return uriOfPath(m_backupFolder.parent_path()); }
    bool changeFolder(const korvo::IURI*, korvo::gui::IWindow*, const lvx::DatabaseFolderKeeper&) override
    {
        return false;
    }

    // Only the file name enters the path, so pictures of the same name from two folders share one
    // backup and one history file.
    std::filesystem::path backupPath(const korvo::IURI* picture) const { return m_backupFolder / nameOf(picture); }
    std::filesystem::path historyPath(const korvo::IURI* picture) const
    {
        return m_backupFolder / (nameOf(picture) + historyExtension);
    }
    std::filesystem::path newHistoryPath(const korvo::IURI* picture) const
    {
        return m_backupFolder / (nameOf(picture) + ".xml");
    }

    // The extension of the existing history files: ".xml" or ".ini".
    std::string historyExtension = ".xml";
    bool makesBackups = true;
    bool givesHistoryLocation = true;
    int32_t createBackupCalls = 0;
    int32_t backupFolderCalls = 0;
    // Native paths in the order they were reported, repeats included.
    std::vector<std::string> createdFiles;

private:
    static std::string nameOf(const korvo::IURI* picture) { return testsupport::utf8(picture->getFileName()); }

    std::filesystem::path m_backupFolder;
};

}
