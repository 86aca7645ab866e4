/*
 * Checks how folders named DCIM at the root of mounted volumes are turned into cameras with their
 * own "digicam" volume IDs and URIs. A camera URI joins a volume ID, itself the scheme plus the
 * folder's file URI, with an optional picture URI; the file system takes it apart again and hands
 * the work to the real files. The fixture feeds a made-up mount table to the platform layer, so
 * cards have to be added before the cameras are asked for. Tests of the URI form need no mounts,
 * and the label test puts a fake file system behind the global manager.
 */
#include "lumivex/mainwindow/camera/CameraFileSystem.h"
#include "lumivex/mainwindow/camera/CameraURI.h"
#include "lumivex/util/FileNameText.h"

#include "lumivex/support/PlatformDiskServices.h"

#include "korvo/Cast.h"
#include "korvo/Errors.h"
#include "korvo/System.h"
#include "support/StringText.h"
#include "winapi/linux.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

using namespace korvo;
using lvx::CCameraFileSystem;
using lvx::CCameraFolderProbe;
using testsupport::fromUtf8;
using testsupport::textOf;
using testsupport::uriOf;
using testsupport::utf8;

namespace {

// Drains the enumeration, so it can be read only once. Strings are taken as they are and anything
// else is treated as a URI; an element that is neither becomes a null pointer, which textOf
// renders as "<null>".
std::vector<std::string> textsOf(P<IConstEnum> elements)
{
    std::vector<std::string> texts;
    while (elements->hasMoreElements()) {
        const PC<IBase> element = elements->next();
        // The cast is needed because String is built from a non-const pointer; the string itself
        // is only read.
        if (const auto* string = dynamic_cast<const IString*>(element.get()))
            texts.push_back(utf8(String(const_cast<IString*>(string))));
        else
            texts.push_back(textOf(dynamic_cast<const IURI*>(element.get())));
    }
    return texts;
}

// Writes seven bytes, the size that later tests expect. The stream is a temporary, so the file is
// closed, and its content flushed, when the statement ends.
void writeFile(const std::filesystem::path& path)
{
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << "picture";
}

// Cards mounted below the test's private home, as the platform's mount table
// lists them.
class CameraFileSystem : public testing::Test {
protected:
    // Declared first, so it is set up before the camera file system and goes away after it.
    historytest::ScopedPlatformDiskServices services;

    // The override outlives the fixture object, so it has to be taken back here or the next test
    // would see these cards.
    void TearDown() override { winapi::setMountInfoOverride(std::nullopt); }

    // A card mounted at <home>/cards/<name>, made as a folder.
    std::filesystem::path card(const std::string& name)
    {
        const std::filesystem::path point = services.folder("cards/" + name);
        // Builds a line in the format of Linux's mountinfo. The first card gets "40 21 8:17 /
        // <home>/cards/<name> rw,nosuid - vfat /dev/sdz1 rw", where 21 names the root mount as its
        // parent.
        m_mounts += std::to_string(40 + m_cardCount) + " 21 8:" + std::to_string(17 + m_cardCount) + " / "
            + point.string() + " rw,nosuid - vfat /dev/sdz" + std::to_string(m_cardCount + 1) + " rw\n";
        ++m_cardCount;
        // The whole table is set anew on each call, so earlier cards stay listed and the cards
        // keep the order of the calls.
        winapi::setMountInfoOverride(m_mounts);
        return point;
    }

    // "digicam:" and the folder's "file" URI.
    std::string cameraID(const std::filesystem::path& dcim) const
    {
        return "digicam:" + textOf(services.folderURIOf(dcim).get());
    }

    P<CCameraFileSystem> cameras = adopt(new CCameraFileSystem);

private:
    // The root stands for the system disk; the cards come after it.
    std::string m_mounts = "21 1 8:1 / / rw,relatime shared:1 - ext4 /dev/sda1 rw\n";
    // Keeps the mount ID, the minor device number and the device name different for each card.
    int m_cardCount = 0;
};

}

// The volume ID and the file URI are both URIs in text form with escapes of their own, so joining
// them must not decode or double anything: "%25", "%2f" and even the malformed "%%" have to return
// letter by letter.
TEST(CameraURI, volumeIDsAndFileURIsComeBackUnchanged)
{
    const struct {
        const char* volumeID;
        const char* file;
    } cases[] = {
        {"digicam:file:///media/card/DCIM/", "file:///media/card/DCIM/100ABCDE/IMG_0001.JPG"},
        {"digicam:file:///media/100%25%20full/DCIM/", "file:///media/100%25%20full/DCIM/a%2fb.jpg"},
        {"digicam:file:///run/media/us%2fer/dcim/", nullptr},
        {"digicam:weird%%/text//", "file:///x/%25/%2f/y.jpg"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.volumeID);
        // A null file stands for the camera's root, the only case here in which the URI is a
        // folder.
        const P<IURI> file = test.file ? uriOf(test.file) : nullptr;
        const P<IURI> camera = lvx::makeCameraURI(String(test.volumeID), file.get());
        EXPECT_EQ(utf8(camera->getScheme()), "digicam");
        EXPECT_EQ(camera->isFolder(), file == nullptr);
        // Goes through the text form and back, so the parts must survive printing and parsing and
        // not just live in the object.
        const lvx::SCameraURIParts parts = lvx::parseCameraURI(uriOf(textOf(camera.get())).get());
        EXPECT_EQ(utf8(parts.volumeID), test.volumeID);
        EXPECT_EQ(textOf(parts.fileURI.get()), test.file ? textOf(file.get()) : "<null>");
    }
}

// The errors tell the cases apart: a foreign scheme, a digicam URI without the separator between
// its parts, and a volume ID with the wrong prefix.
TEST(CameraURI, foreignSchemesAndVolumeIDsAreRefused)
{
    EXPECT_THROW(lvx::parseCameraURI(uriOf("file:///media/card/DCIM/").get()), CURITypeNotSupportedError);
    EXPECT_THROW(lvx::parseCameraURI(uriOf("digicam:/no-separator").get()), CURIFormatError);
    EXPECT_THROW(lvx::getCameraFolderURI(String("osfs:/media/card")), CInvalidVolumeIDError);
    // The prefix of a volume ID is compared with its case, unlike the scheme of a URI, where
    // "DigiCam" is accepted.
    EXPECT_THROW(lvx::getCameraFolderURI(String("DIGICAM:file:///x/")), CInvalidVolumeIDError);
    EXPECT_EQ(textOf(lvx::getCameraFolderURI(String("digicam:file:///media/card/DCIM/")).get()),
              "file:///media/card/DCIM/");
}

TEST(CameraFileSystemScheme, servesOnlyDigicamURIsAndVolumeIDs)
{
    const P<CCameraFileSystem> cameras = adopt(new CCameraFileSystem);
    EXPECT_TRUE(cameras->supportsURI(uriOf("DigiCam:/x/").get()));
    EXPECT_FALSE(cameras->supportsURI(uriOf("file:///x/").get()));
    EXPECT_TRUE(cameras->supportsVolumeID(String("digicam:file:///x/")));
    EXPECT_FALSE(cameras->supportsVolumeID(String("osfs:/")));
    EXPECT_THROW(cameras->getVolume(String("osfs:/")), CInvalidVolumeIDError);
    EXPECT_THROW(cameras->getVolumeOfURI(uriOf("file:///x/").get()), CURITypeNotSupportedError);
    EXPECT_THROW(cameras->getFreeSpace(uriOf("file:///x/").get()), CURITypeNotSupportedError);
    EXPECT_THROW(cameras->getObjectPath(uriOf("file:///x/a.jpg").get()), CURITypeNotSupportedError);
    EXPECT_THROW(cameras->getFileObject(uriOf("shellid:/").get()), CURITypeNotSupportedError);
    EXPECT_THROW(cameras->getFolderCursor(uriOf("file:///x/").get()), CURITypeNotSupportedError);
    // A foreign scheme is only a filter here, so the answer is an empty list and no error.
    EXPECT_TRUE(textsOf(cameras->getVolumes(String("file"))).empty());
}

// No card is set up, so the path is built from the URI alone. It has at most two steps: the
// numbered folder "100A" is left out because a camera shows its pictures directly below the root.
TEST(CameraFileSystemScheme, objectPathPutsAPictureBelowItsCameraRoot)
{
    const P<CCameraFileSystem> cameras = adopt(new CCameraFileSystem);
    const String id("digicam:file:///media/card/DCIM/");
    const P<IURI> root = lvx::makeCameraURI(id, nullptr);
    const P<IURI> picture = lvx::makeCameraURI(id, uriOf("file:///media/card/DCIM/100A/1.JPG").get());
    EXPECT_EQ(textsOf(cameras->getObjectPath(root.get())), std::vector<std::string>{textOf(root.get())});
    EXPECT_EQ(textsOf(cameras->getObjectPath(picture.get())),
              (std::vector<std::string>{textOf(root.get()), textOf(picture.get())}));
}

// Two of the five cards must yield nothing: one has its DCIM folder a level too deep, the other
// has a plain file of that name. The rest appear in the order of the mount table.
TEST_F(CameraFileSystem, aDCIMFolderInAnyCaseAtTheRootMakesACamera)
{
    const std::filesystem::path upper = card("upper") / "DCIM";
    const std::filesystem::path lower = card("lower") / "dcim";
    const std::filesystem::path mixed = card("mixed") / "DcIm";
    const std::filesystem::path deep = card("deep") / "backup" / "DCIM";
    const std::filesystem::path asFile = card("asFile") / "DCIM";
    for (const auto& folder : {upper, lower, mixed, deep})
        std::filesystem::create_directories(folder);
    writeFile(asFile);

    const std::vector<std::string> expected = {cameraID(upper), cameraID(lower), cameraID(mixed)};
    // An empty scheme means no filter, so it must give the same list as "digicam".
    EXPECT_EQ(textsOf(cameras->getVolumes(String())), expected);
    EXPECT_EQ(textsOf(cameras->getVolumes(String("digicam"))), expected);
    EXPECT_TRUE(textsOf(cameras->getVolumes(String("file"))).empty());

    std::vector<std::string> roots;
    for (const std::string& id : expected)
        roots.push_back(textOf(lvx::makeCameraURI(fromUtf8(id), nullptr).get()));
    EXPECT_EQ(textsOf(cameras->getRootObjects()), roots);
}

// The root is a flat list of files exactly one folder down. A picture lying in DCIM itself and one
// two folders down are both left out, so three of the five files remain.
TEST_F(CameraFileSystem, theRootListsThePicturesOfEveryNumberedSubfolder)
{
    const std::filesystem::path dcim = card("card") / "DCIM";
    writeFile(dcim / "100ABCDE" / "IMG_0001.JPG");
    writeFile(dcim / "101ABCDE" / "IMG_0002.JPG");
    writeFile(dcim / "101ABCDE" / "IMG_0003.JPG");
    writeFile(dcim / "stray.jpg");
    writeFile(dcim / "100ABCDE" / "deeper" / "hidden.jpg");

    // Subfolder by subfolder, in the order the platform lists them.
    std::vector<std::string> expected;
    // Folder listings have no fixed order, so the expected list is read through the ordinary file
    // system instead of being written down.
    const P<IFileObjectCursor> subFolders =
        IFileSystemManager::global->getFolderCursor(services.folderURIOf(dcim).get());
    while (subFolders->next()) {
        if (!subFolders->isFolder())
            continue;
        const P<IFileObjectCursor> files = subFolders->getFolderCursor();
        while (files->next()) {
            if (files->isFile())
                expected.push_back(textOf(files->getURI().get()));
        }
    }
    // Without this check two empty lists would compare as equal and the test would pass on
    // nothing.
    ASSERT_EQ(expected.size(), 3u);

    const P<IURI> root = lvx::makeCameraURI(fromUtf8(cameraID(dcim)), nullptr);
    const P<IFileObjectCursor> cursor = cameras->getFolderCursor(root.get());
    // Read before its first step, the cursor crashed on its missing entry.
    EXPECT_THROW(cursor->getAttributes(), korvo::CInvalidObjectStateError);
    std::vector<std::string> listed;
    while (cursor->next()) {
        EXPECT_TRUE(cursor->isFile());
        EXPECT_FALSE(cursor->isFolder());
        EXPECT_EQ(cursor->getSize(), 7);
        EXPECT_EQ(utf8(cursor->getName()), utf8(cursor->getURI()->getFileName()));
        listed.push_back(textOf(cursor->getURI().get()));
    }
    // The cursor hands out the real "file" URIs, not digicam ones, and so they compare directly
    // with the walk above.
    EXPECT_EQ(listed, expected);
    EXPECT_THROW(cursor->getFolderCursor(), CError);
}

// A picture whose name is no UTF-8 (Latin-1 bytes) was listed under the
// platform's form of its bytes, which no caption can show.
TEST_F(CameraFileSystem, aPictureWhoseNameIsNoUtf8IsListedReadablyWithItsRealFile)
{
    const std::filesystem::path dcim = card("card") / "DCIM";
    // E9 is "é" in Latin-1, but in UTF-8 it opens a sequence that the following dot does not
    // continue, so the name is invalid there.
    writeFile(dcim / "100ABCDE" / "caf\xE9.JPG");

    const P<IFileObjectCursor> cursor =
        cameras->getFolderCursor(lvx::makeCameraURI(fromUtf8(cameraID(dcim)), nullptr).get());
    ASSERT_TRUE(cursor->next());
    // The name for display is converted, while the URI must still lead back to the original bytes;
    // otherwise the file could be listed but not opened.
    EXPECT_EQ(utf8(cursor->getName()), "caf\u00E9.JPG");
    EXPECT_EQ(lvx::fileNameBytesOf(korvo::uriToNativePath(cursor->getURI().get(), false)),
              (dcim / "100ABCDE" / "caf\xE9.JPG").string());
    EXPECT_EQ(cursor->getSize(), 7);
    EXPECT_FALSE(cursor->next());
}

// A root object keeps its digicam URI and acts as a folder of size 0. An object made from a
// picture's camera URI shows the real file instead, with its "file" URI, name and size.
TEST_F(CameraFileSystem, objectsShowTheCameraRootAndThePicturesRealFiles)
{
    const std::filesystem::path dcim = card("card") / "DCIM";
    writeFile(dcim / "100ABCDE" / "IMG_0001.JPG");
    const String id = fromUtf8(cameraID(dcim));
    const P<IURI> root = lvx::makeCameraURI(id, nullptr);

    const P<IFileObject> rootObject = cameras->getFileObject(root.get());
    EXPECT_TRUE(rootObject->isFolder());
    EXPECT_FALSE(rootObject->isFile());
    EXPECT_FALSE(rootObject->mayHaveSubFolders());
    EXPECT_EQ(rootObject->getSize(), 0);
    EXPECT_EQ(textOf(rootObject->getURI().get()), textOf(root.get()));
    // Searching backwards from position 0 can match only at the start, so this tests for a prefix;
    // the rest of the label depends on the volume.
    EXPECT_EQ(utf8(rootObject->getName()).rfind("Camera", 0), 0u);
    EXPECT_EQ(rootObject->getName(), cameras->getVolume(id)->getLabel());

    const P<IURI> picture = services.uriOf(dcim / "100ABCDE" / "IMG_0001.JPG");
    const P<IFileObject> pictureObject = cameras->getFileObject(lvx::makeCameraURI(id, picture.get()).get());
    EXPECT_TRUE(pictureObject->isFile());
    EXPECT_EQ(textOf(pictureObject->getURI().get()), textOf(picture.get()));
    EXPECT_EQ(utf8(pictureObject->getName()), "IMG_0001.JPG");
    EXPECT_EQ(pictureObject->getSize(), 7);

    const P<IFileSystemVolume> volume = cameras->getVolumeOfURI(root.get());
    EXPECT_EQ(volume->getID(), id);
    EXPECT_EQ(textsOf(volume->getRootObjects()), std::vector<std::string>{textOf(root.get())});
}

// Guards against a volume that never answers (a dead network or FUSE mount)
// hanging the search for cameras.
TEST_F(CameraFileSystem, aVolumeThatDoesNotAnswerIsLeftOut)
{
    const std::filesystem::path live = card("live") / "DCIM";
    const std::filesystem::path dead = card("dead") / "DCIM";
    std::filesystem::create_directories(live);
    std::filesystem::create_directories(dead);

    // Two signals under one lock: the test sets open to let the blocked lister go, and the lister
    // sets returned when it is about to leave.
    struct SGate {
        std::mutex lock;
        std::condition_variable changed;
        bool open = false;
        bool returned = false;
    };
    const auto gate = std::make_shared<SGate>();
    const std::string deadRoot = dead.parent_path().string();
    // Captures by value because the call for the dead card can still be running after the search
    // has given up on it; the shared pointer keeps the gate alive for as long as the lister
    // exists.
    const CCameraFolderProbe::FolderLister lister = [gate, deadRoot](const std::string& folder) {
        if (folder == deadRoot) {
            std::unique_lock<std::mutex> guard(gate->lock);
            gate->changed.wait(guard, [&] { return gate->open; });
            gate->returned = true;
            gate->changed.notify_all();
            return std::vector<std::string>();
        }
        return CCameraFolderProbe::listCameraFolders(folder);
    };
    // The short limit of 200 milliseconds keeps the test quick, since the dead card uses it up in
    // full.
    const P<CCameraFileSystem> probing =
        adopt(new CCameraFileSystem(CCameraFolderProbe(lister, std::chrono::milliseconds(200))));

    EXPECT_EQ(textsOf(probing->getVolumes(String())), std::vector<std::string>{cameraID(live)});
    // Leaving the card out is not silent: exactly one log entry is expected, for the one dead
    // card.
    EXPECT_EQ(services.entriesWith("did not answer in time"), 1);

    // Releases the blocked lister and waits until it has passed the gate, so it is not left
    // waiting for good once the test ends. The wait gives up the lock while it sleeps, which lets
    // the lister take it.
    std::unique_lock<std::mutex> guard(gate->lock);
    gate->open = true;
    gate->changed.notify_all();
    gate->changed.wait(guard, [&] { return gate->returned; });
}

// "Dcim" and "dcim" stand side by side, which needs a file system that tells case apart; only the
// first is a folder. Names must match in full, nested folders do not count, and a folder that does
// not exist gives an empty list, not an error.
TEST(CameraFolderProbe, listsOnlyFoldersNamedDCIMInAnyCase)
{
    testsupport::TemporaryFolder folder;
    std::filesystem::create_directories(folder.path() / "Dcim");
    std::filesystem::create_directories(folder.path() / "DCIM.old");
    std::filesystem::create_directories(folder.path() / "pictures" / "DCIM");
    writeFile(folder.path() / "dcim");
    EXPECT_EQ(CCameraFolderProbe::listCameraFolders(folder.path().string()),
              std::vector<std::string>{(folder.path() / "Dcim").string()});
    EXPECT_TRUE(CCameraFolderProbe::listCameraFolders((folder.path() / "missing").string()).empty());
}

namespace {

// Stands in for the volume below a camera with a chosen device name and label. What the label test
// does not need throws, so an unexpected call shows up as a failure.
class CFakeCardVolume : public CObject, public IFileSystemVolume {
public:
    CFakeCardVolume(const char* deviceName, const char* label) : m_deviceName(deviceName), m_label(label) {}
    String getID() override { return String("fake:card"); }
    String getLabel() override { return m_label; }
    P<IConstEnum> getRootObjects() override { throw CError(String("not used")); }
    uint64_t getFreeSpace() override { return 1234; }
    String getDeviceName() override { return m_deviceName; }

private:
    String m_deviceName;
    String m_label;
};

// Serves the "file" URIs below /fakecard/ with one volume.
class CFakeCardFiles : public CObject, public IFileSystem {
public:
    explicit CFakeCardFiles(P<IFileSystemVolume> volume) : m_volume(std::move(volume)) {}
    bool supportsURI(const IURI* uri) override
    {
        // The prefix keeps real files out: any other path is left unsupported.
        return uri->hasScheme(String("file")) && utf8(uri->getPath()).rfind("/fakecard/", 0) == 0;
    }
    bool supportsVolumeID(const String&) override { return false; }
    P<IFileSystemVolume> getVolumeOfURI(const IURI*) override { return m_volume; }
    P<IFileSystemVolume> getVolume(const String&) override { return m_volume; }
    P<IConstEnum> getVolumes(const String&) override { throw CError(String("not used")); }
    void addVolumeListener(IFileSystemVolumeListener*) override {}
    void addOwnedVolumeListener(P<IFileSystemVolumeListener>) override {}
    bool removeVolumeListener(IFileSystemVolumeListener*) override { return false; }
    uint64_t getFreeSpace(const IURI*) override { return m_volume->getFreeSpace(); }
    P<IConstEnum> getRootObjects() override { throw CError(String("not used")); }
    P<IConstEnum> getObjectPath(const IURI*) override { throw CError(String("not used")); }
    P<IFileObjectCursor> getFolderCursor(const IURI*) override { throw CError(String("not used")); }
    P<IFileObjectCursor> getShellFolderCursor(const IURI*) override { throw CError(String("not used")); }
    P<IFileObject> getFileObject(const IURI*) override { throw CError(String("not used")); }

private:
    P<IFileSystemVolume> m_volume;
};

// A manager with the one file system as the global one, until it goes away.
class ScopedFileSystem {
public:
    // Swaps a fresh manager into the global and keeps the old one in the same step, then registers
    // the given file system. The old manager must be saved before the body runs, because the body
    // already works on the new one.
    explicit ScopedFileSystem(P<IFileSystem> fileSystem)
        : m_previous(std::exchange(IFileSystemManager::global, adopt<IFileSystemManager>(new CFileSystemManager)))
    {
        IFileSystemManager::global->addFileSystem(std::move(fileSystem));
    }
    ~ScopedFileSystem() { IFileSystemManager::global = std::move(m_previous); }
    // A copy would restore the global a second time, so copying is ruled out.
    ScopedFileSystem(const ScopedFileSystem&) = delete;
    ScopedFileSystem& operator=(const ScopedFileSystem&) = delete;

private:
    P<IFileSystemManager> m_previous;
};

}

// Both names are trimmed before they are judged, so blanks count as empty. The device name follows
// a space and the volume label a colon: "EOS" with "  CARD " becomes "Camera EOS: CARD", and two
// blank names leave plain "Camera".
TEST(CameraFileSystemVolume, labelAddsTheDeviceNameAndTheVolumeLabelWhenNotBlank)
{
    const struct {
        const char* deviceName;
        const char* label;
        const char* expected;
    } cases[] = {
        {" EOS 5D ", "", "Camera EOS 5D"},
        {"", "CARD", "Camera: CARD"},
        {"EOS", "  CARD ", "Camera EOS: CARD"},
        {"  ", " ", "Camera"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.expected);
        // Must be alive during the calls below, because the camera reaches the fake volume through
        // the global manager by way of the folder's file URI.
        const ScopedFileSystem files(
            adopt<IFileSystem>(new CFakeCardFiles(adopt(new CFakeCardVolume(test.deviceName, test.label)))));
        const P<CCameraFileSystem> cameras = adopt(new CCameraFileSystem);
        const String id("digicam:file:///fakecard/DCIM/");
        const P<IFileSystemVolume> volume = cameras->getVolume(id);
        EXPECT_EQ(utf8(volume->getLabel()), test.expected);
        // The camera has no space of its own; the figure is passed on from the volume that holds
        // its folder.
        EXPECT_EQ(volume->getFreeSpace(), 1234u);
        EXPECT_EQ(cameras->getFreeSpace(lvx::makeCameraURI(id, nullptr).get()), 1234u);
    }
}
