// What the history readers' fuzz targets share: the image model's converters,
// the tests' system service, the disk's file system, a working picture, and a
// history database over a temporary folder whose picture "picture.jpg" has its
// history file in "picture.jpg" + the extension given, which the targets fill
// with the input.
#pragma once

#include "FuzzCheck.h"
#include "korvo/FileSystemManager.h"
#include "korvo/corewin32/MutexFactory.h"
#include "korvo/gui/image/ImageTestSupport.h"
#include "korvo/windows/FileSystem.h"
#include "lumivex/history/ImageHistory.h"
#include "lumivex/history/operations/OperationRedEye.h"
#include "lumivex/history/operations/OperationRotate.h"
#include "lumivex/image/WorkingImage.h"
#include "support/StringText.h"
#include "support/TemporaryFolder.h"
#include "support/TestSystem.h"

#include "korvo/Cast.h"
#include "korvo/gui/image/RGBAImage.h"
#include "korvo/gui/image/RGBAPixelFormat.h"

#include <filesystem>
#include <fstream>
#include <string>

namespace fuzz {

class CFuzzHistoryDatabase : public korvo::CObject, public lvx::IImageHistoryDataBase {
public:
    CFuzzHistoryDatabase(std::filesystem::path folder, std::string extension)
        : m_folder(std::move(folder))
        , m_extension(std::move(extension))
    {
    }

    bool hasCreatedFiles() override { return false; }
    void rollback() override {}
    void removeAll() override {}
    void addCreatedFile(const korvo::IURI*) override {}
    void removeBackup(const korvo::IURI*) override {}
    korvo::P<korvo::IURI> getBackup(const korvo::IURI*) override { return nullptr; }
    korvo::P<korvo::IURI> getHistoryFile(const korvo::IURI*) override { return uriOf(historyPath()); }
    korvo::P<korvo::IURI> getBackupFolder(const korvo::IURI*) override { return uriOf(m_folder.string() + "/"); }
    korvo::P<korvo::IURI> createBackup(const korvo::IURI*, const korvo::IURI*) override { return nullptr; }
    korvo::P<korvo::IURI> createHistoryFile(const korvo::IURI*) override
    {
        return uriOf((m_folder / "picture.jpg.xml").string());
    }
    korvo::P<korvo::IURI> getFolder() override { return uriOf(m_folder.string() + "/"); }
    bool changeFolder(const korvo::IURI*, korvo::gui::IWindow*, const lvx::DatabaseFolderKeeper&) override
    {
        return false;
    }

    // Where the targets write the input; the XML history is written back
    // to "picture.jpg.xml".
    std::filesystem::path historyPath() const { return m_folder / ("picture.jpg" + m_extension); }
    korvo::P<korvo::IURI> pictureURI() const { return uriOf((m_folder / "picture.jpg").string()); }

private:
    static korvo::P<korvo::IURI> uriOf(const std::string& path)
    {
        return korvo::nativePathToURI(testsupport::fromUtf8(path));
    }

    std::filesystem::path m_folder;
    std::string m_extension;
};

// The services, set up once for the process; the folder goes at exit.
class CHistoryFuzzServices {
public:
    explicit CHistoryFuzzServices(const std::string& extension)
        : database(korvo::adopt(new CFuzzHistoryDatabase(folder.path(), extension)))
    {
        korvo::ISystem::global = korvo::adopt(new testsupport::CTestSystem);
        // The disk's file system, as the program has it: the reader looks
        // for the picture's case twins beside it.
        korvo::IMutexFactory::global = korvo::adopt<korvo::IMutexFactory>(new korvo::win32::CMutexFactory);
        korvo::IFileSystemManager::global = korvo::adopt<korvo::IFileSystemManager>(new korvo::CFileSystemManager);
        korvo::IFileSystemManager::global->addFileSystem(
            korvo::adopt<korvo::IFileSystem>(new korvo::win32::CFileSystem));
        const korvo::P<korvo::gui::CRGBAPixelFormat> format =
            korvo::gui::newRGBAPixelFormat(32, 8, 16, 8, 8, 8, 0, 8, 24);
        lvx::CWorkingImage::getInstance()->setPixelFormat(format.get());
        const korvo::P<korvo::gui::IRGBAImage> picture = korvo::gui::newRGBAImage({2, 2}, *format);
        picture->fill(korvo::CColor{}, 1.0);
        lvx::CWorkingImage::getInstance()->setImage(*picture);
    }

    void writeInput(const uint8_t* data, size_t size) const
    {
        std::ofstream(database->historyPath(), std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    korvo::P<lvx::CImageHistory> readHistory() const
    {
        return korvo::adopt(new lvx::CImageHistory(database->pictureURI(), database));
    }

    testsupport::TemporaryFolder folder;
    imagetest::ScopedConverterManager converters;
    korvo::P<CFuzzHistoryDatabase> database;
};

// The history's shape as text: rotations with their angles, red-eye
// operations with their file names, nested histories in brackets, other
// operations by description; every history checked to be fully applied
// and no deeper than the reader allows.
inline std::string shapeOf(lvx::COperationHistory& history, int32_t depth = 1)
{
    FUZZ_CHECK(depth <= lvx::COperationHistory::maxReadDepth);
    FUZZ_CHECK(history.getCurrentIndex() == history.getOperationCount());
    std::string shape;
    for (int32_t index = 0; index < history.getOperationCount(); ++index) {
        lvx::IOperation* operation = history.getOperation(index).get();
        if (auto* rotate = korvo::cast<lvx::COperationRotate>(operation)) {
            shape += "r" + std::to_string(rotate->getAngle()) + " ";
        } else if (auto* redEye = korvo::cast<lvx::COperationRedEye>(operation)) {
            shape += "e" + testsupport::textOf(redEye->getRedoFile().get()) + "|"
                + testsupport::textOf(redEye->getUndoFile().get()) + " ";
        } else if (auto* nested = korvo::cast<lvx::COperationHistory>(operation)) {
            shape += "(" + shapeOf(*nested, depth + 1) + ") ";
        } else {
            shape += testsupport::utf8(operation->getUndoDescription()) + " ";
        }
    }
    return shape;
}

}
