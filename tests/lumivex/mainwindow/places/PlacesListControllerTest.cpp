/*
 * Runs lvx::CPlacesListController over fake disks and checks its rows, its selection, the places
 * it tells and its log. The fixture's start puts the fakes into the global slots and makes the
 * controller, whose worker goes through the volumes and posts an action. The rows change when the
 * test runs that action with runPostedAction, so what is seen before and after a pass does not
 * depend on thread timing. Volumes, gates, the time limit and the camera switch have to be set
 * before start. At the end finish destroys the controller and waits until the worker has let go of
 * the file systems.
 */
#include "lumivex/mainwindow/places/PlacesListController.h"

#include "PlacesFakes.h"

#include "lumivex/mainwindow/camera/CameraFileSystem.h"

#include "korvo/Cast.h"
#include "korvo/FileSystemManager.h"
#include "korvo/gui/cellview/CCellView.h"
#include "support/EndsInTime.h"
#include "support/StringText.h"
#include "support/gui/FakeWindowSystemTest.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

using namespace korvo;
using lvx::CPlacesListController;
using placestest::CFakeDiskFiles;
using placestest::CHoldingGate;
using placestest::CPlacesTestSystem;
using placestest::SVolumeSetup;
using testsupport::textOf;
using testsupport::uriOf;
using testsupport::utf8;
using Texts = std::vector<std::string>;

namespace {

// The machine of most tests: the system disk, two lettered drives, one with
// three roots, a network share, and drives that are left out.
std::vector<SVolumeSetup> machineVolumes()
{
    // Tests pick volumes by position: 1 is the share and 2 is the D: drive, so new ones belong at
    // the end. The blanks around STICK are there to be trimmed in the row's text.
    return {
        {"fake:system", "SYSTEM", "Disk", {"file:///C:/"}},
        {"fake:share", "Backup", "", {"file:///mnt/backup/"}},
        {"fake:d", " STICK ", "USB", {"file:///D:/"}},
        {"fake:nomedia", "", "Reader", {"file:///G:/"}, true},
        {"fake:unmounted", "Gone", "", {}},
        {"fake:multi", "", "Multi", {"file:///srv/", "file:///F:/", "file:///B:/"}},
        {"fake:e", "E-DISK", "", {"file:///E:/"}},
    };
}

const Texts machineRows = {"Pictures", "E-DISK (/E:/)", "USB: STICK (/D:/)", "Multi (/B:/)",
                           "Backup (/mnt/backup/)"};

// Records the places the controller tells, as "name: uri".
class CPlaceRecorder : public CObject {
public:
    // The list is shared between recorders, so the order in which listeners are told can be read
    // from it.
    CPlaceRecorder(std::string name, std::shared_ptr<Texts> told) : m_name(std::move(name)), m_told(std::move(told))
    {
    }
    // The sender of this callback is the URI of the place, not the controller.
    void onPlaceSelected(IBase* sender) { m_told->push_back(m_name + ": " + textOf(mustCast<IURI>(sender))); }

private:
    std::string m_name;
    std::shared_ptr<Texts> m_told;
};

class ScopedIconFactory {
public:
    // Swaps the global and keeps the previous value for the destructor to put back. Copying is
    // deleted because a second copy would restore the global twice.
    explicit ScopedIconFactory(P<gui::IIconFactory> factory)
        : m_previous(std::exchange(gui::iconFactory, std::move(factory)))
    {
    }
    ~ScopedIconFactory() { gui::iconFactory = std::move(m_previous); }
    ScopedIconFactory(const ScopedIconFactory&) = delete;
    ScopedIconFactory& operator=(const ScopedIconFactory&) = delete;

private:
    P<gui::IIconFactory> m_previous;
};

class ScopedLog {
public:
    explicit ScopedLog(P<ILogManager> log) : m_previous(std::exchange(ILogManager::global, std::move(log))) {}
    ~ScopedLog() { ILogManager::global = std::move(m_previous); }
    ScopedLog(const ScopedLog&) = delete;
    ScopedLog& operator=(const ScopedLog&) = delete;

private:
    P<ILogManager> m_previous;
};

// The controller on a cell view of the fake window system, over fake disks
// (and the camera file system when asked), its worker's actions run by the
// test.
class PlacesList : public testsupport::FakeWindowSystemTest {
protected:
    // Must happen here, while the view, the fakes and the global slots are still in place. A test
    // may have called finish already; the second call finds nothing started and returns true.
    ~PlacesList() override { EXPECT_TRUE(finish()); }

    void start(std::vector<SVolumeSetup> volumes)
    {
        // The local references end with start, so later the manager and the worker alone keep the
        // file system alive, which is what finish waits on.
        auto files = adopt(new CFakeDiskFiles(std::move(volumes), m_filesGone, listingGate));
        const P<IFileSystemManager> manager = adopt<IFileSystemManager>(new CFileSystemManager);
        manager->addFileSystem(files);
        if (withCameras) {
            // Cards hold their DCIM folder at the root of /media/<card>.
            const lvx::CCameraFolderProbe::FolderLister lister = [](const std::string& folder) {
                // "/media/card" lists "/media/card/DCIM"; a folder elsewhere lists nothing and so
                // holds no camera card.
                return folder.rfind("/media/", 0) == 0 ? std::vector<std::string>{folder + "/DCIM"}
                                                       : std::vector<std::string>{};
            };
            manager->addFileSystem(adopt<IFileSystem>(
                new lvx::CCameraFileSystem(lvx::CCameraFolderProbe(lister, placestest::waitBound))));
        }
        // The manager has to be in place before the controller is made, because its worker starts
        // without any further call.
        m_previousFiles = std::exchange(IFileSystemManager::global, manager);
        m_started = true;
        controller = adopt(new CPlacesListController(view, volumeTimeLimit));
    }

    // Destroys the controller; true once its worker has let go of the file
    // systems.
    bool finish()
    {
        // The controller goes first, then the actions it may have left, then the global manager
        // with its reference to the file system. What remains is the worker's hold, and the flag
        // is set when that ends. A gate the worker is stuck at has to be open by now, or the wait
        // runs into waitBound and gives false.
        controller = nullptr;
        system->dropActions();
        if (!m_started)
            return true;
        m_started = false;
        IFileSystemManager::global = std::move(m_previousFiles);
        return m_filesGone->waitUntilSet();
    }

    // Runs the next action the worker posts.
    void runPostedAction()
    {
        const P<IAction> action = system->takeAction();
        // A failed assertion leaves this function but not the test that called it, whose own
        // checks then still run.
        ASSERT_TRUE(action) << "no action was posted";
        action->run();
    }

    gui::ICellViewModel& model() { return *view->getModel(); }

    Texts rows()
    {
        Texts texts;
        // The iterator stands before the first row, so next comes before any access. Cell 1 holds
        // the text, cell 0 the icon.
        gui::ICellViewRowIterator* row = model().getRowIterator();
        while (row->next())
            texts.push_back(utf8(String(mustCast<IString>(row->getCell(1).get()))));
        return texts;
    }
    Texts selectedRows()
    {
        Texts texts;
        gui::ICellViewRowIterator* row = model().getRowIterator();
        while (row->next()) {
            if (row->isSelected())
                texts.push_back(utf8(String(mustCast<IString>(row->getCell(1).get()))));
        }
        return texts;
    }
    // Selects the row as a click in the view does.
    void selectRow(const std::string& text)
    {
        gui::ICellViewRowIterator* row = model().getRowIterator();
        while (row->next()) {
            if (utf8(String(mustCast<IString>(row->getCell(1).get()))) == text) {
                // Goes through the row iterator and not through setCurrentFolder, so the
                // controller takes it for the user's choice and tells its listeners.
                row->setSelected(true);
                return;
            }
        }
        ADD_FAILURE() << "no row " << text;
    }
    // The caller keeps the recorder for as long as it should listen, hence nodiscard.
    [[nodiscard]] P<CPlaceRecorder> listen(const std::string& name)
    {
        auto recorder = adopt(new CPlaceRecorder(name, told));
        addCallback(controller->getPlaceCallbacks(),
                    makeMethodCallback(recorder.get(), &CPlaceRecorder::onPlaceSelected));
        return recorder;
    }

    P<placestest::CLockedLog> log = adopt(new placestest::CLockedLog);
    P<CPlacesTestSystem> system = adopt(new CPlacesTestSystem);
    std::shared_ptr<Texts> told = std::make_shared<Texts>();
    // What start sets up.
    bool withCameras = false;
    // Long by default, so that a slow machine does not lose a volume; the test of the limit
    // shortens it.
    std::chrono::milliseconds volumeTimeLimit = placestest::waitBound;
    std::shared_ptr<CHoldingGate> listingGate;

private:
    // Initialised from log and system, which therefore have to be declared above.
    ScopedLog m_log{log};
    testsupport::ScopedGlobalSystem m_system{system};
    ScopedIconFactory m_icons{adopt<gui::IIconFactory>(new placestest::CFakeIconFactory)};
    // Shared with the file system, which may set it from the worker's thread after the controller
    // has gone.
    std::shared_ptr<placestest::CGoneFlag> m_filesGone = std::make_shared<placestest::CGoneFlag>();
    P<IFileSystemManager> m_previousFiles;
    bool m_started = false;

protected:
    // Declared after the guards, so the view is made with the fake globals in place and destroyed
    // before they are restored. The controller comes last and goes first, as it works on the view.
    P<gui::CCellView> view = adopt(new gui::CCellView(frame.get(), nullptr));
    P<CPlacesListController> controller;
};

}

TEST_F(PlacesList, showsThePicturesFolderAtOnceAndTheVolumesWhenThePassEnds)
{
    start(machineVolumes());
    // No posted action has run yet, so this row comes from the constructor itself.
    EXPECT_EQ(rows(), Texts{"Pictures"});
    EXPECT_EQ(view->getColumnCount(), 2);
    EXPECT_FALSE(view->hasVerticalLines());

    runPostedAction();
    EXPECT_EQ(rows(), machineRows);
    EXPECT_EQ(log->count("places list: Performing 'initList' action..."), 1);
    EXPECT_EQ(log->count("Volume is the main operating system volume. Ignoring it."), 1);
    EXPECT_EQ(log->count("Skipping volume because it is not mounted."), 1);
    EXPECT_EQ(log->count("Exception during 'checking volume 'fake:nomedia'.'"), 1);

    gui::ICellViewRowIterator* row = model().getRowIterator();
    ASSERT_TRUE(row->next());
    EXPECT_EQ(textOf(mustCast<IURI>(row->getRowObject().get())), CPlacesTestSystem::picturesFolder);
    // The cast succeeds if the icon came from the fake factory; its address then shows that the
    // closed folder was asked for.
    const auto* icon = dynamic_cast<placestest::CFakeIcon*>(row->getCell(0).get());
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->address, "icon:folder");
    ASSERT_TRUE(row->next());
    EXPECT_EQ(textOf(mustCast<IURI>(row->getRowObject().get())), "file:///E:/");
}

TEST_F(PlacesList, aUserWithoutAPicturesFolderGetsTheOtherPlacesAndNoError)
{
    system->hasPicturesFolder = false;
    start(machineVolumes());
    EXPECT_EQ(rows(), Texts{});
    runPostedAction();
    // The same rows without the leading Pictures.
    EXPECT_EQ(rows(), Texts(machineRows.begin() + 1, machineRows.end()));
    EXPECT_EQ(log->count("initializing places list"), 0);
    EXPECT_EQ(log->count("addPlace"), 0);
}

TEST_F(PlacesList, aCameraShowsOnceWithItsLabelAndHidesItsPlainVolume)
{
    std::vector<SVolumeSetup> volumes = machineVolumes();
    // The card is reachable twice: as this plain volume and, through the lister in start, as a
    // camera with a DCIM folder. One row is expected for both.
    volumes.push_back({"fake:card", "CARD", "EOS", {"file:///media/card/"}});
    withCameras = true;
    start(std::move(volumes));
    runPostedAction();

    Texts expected = machineRows;
    expected.insert(expected.begin() + 1, "Camera EOS: CARD");
    EXPECT_EQ(rows(), expected);
    gui::ICellViewRowIterator* row = model().getRowIterator();
    row->next();
    row->next();
    // The second row, right after Pictures, leads to the camera file system and not to the "file"
    // address of the card.
    EXPECT_EQ(utf8(mustCast<IURI>(row->getRowObject().get())->getScheme()), "digicam");
}

TEST_F(PlacesList, theCurrentFolderSelectsTheMatchingPlaceOnlyAndTellsNobody)
{
    start(machineVolumes());
    const P<CPlaceRecorder> mainWindow = listen("main window");
    // Known before its drive is listed, selected once it is.
    controller->setCurrentFolder(uriOf("file:///D:/").get());
    EXPECT_TRUE(selectedRows().empty());
    runPostedAction();
    EXPECT_EQ(selectedRows(), Texts{"USB: STICK (/D:/)"});

    const struct {
        const char* folder;
        Texts selected;
    } cases[] = {
        {CPlacesTestSystem::picturesFolder, {"Pictures"}},
        {"file:///B:/", {"Multi (/B:/)"}},
        {"file:///d:/", {}},
        {"file:///D:/holiday/", {}},
        {"file:///F:/", {}},
        {nullptr, {}},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.folder ? test.folder : "null");
        // The URI made here is released at the end of the statement, so the selection checked
        // below cannot lean on this holder.
        controller->setCurrentFolder(test.folder ? uriOf(test.folder).get() : nullptr);
        EXPECT_EQ(selectedRows(), test.selected);
    }
    EXPECT_TRUE(told->empty());
}

TEST_F(PlacesList, theUserSelectingAPlaceTellsItsURINewestListenerFirst)
{
    start(machineVolumes());
    runPostedAction();
    const P<CPlaceRecorder> first = listen("first");
    const P<CPlaceRecorder> second = listen("second");

    selectRow("USB: STICK (/D:/)");
    EXPECT_EQ(*told, (Texts{"second: file:///D:/", "first: file:///D:/"}));
    told->clear();
    // The row is selected already, so nothing changes and nobody is told.
    selectRow("USB: STICK (/D:/)");
    EXPECT_TRUE(told->empty());
    selectRow("Pictures");
    EXPECT_EQ(*told,
              (Texts{std::string("second: ") + CPlacesTestSystem::picturesFolder,
                     std::string("first: ") + CPlacesTestSystem::picturesFolder}));
}

TEST_F(PlacesList, aRefreshDuringAPassGivesASecondPass)
{
    const auto gate = std::make_shared<CHoldingGate>();
    std::vector<SVolumeSetup> volumes = machineVolumes();
    // Holds the worker at the D: drive, in the middle of its pass, so that the refresh below falls
    // into it.
    volumes[2].rootsGate = gate;
    start(std::move(volumes));
    ASSERT_TRUE(gate->waitUntilReached());

    controller->initList(nullptr);
    // The refresh neither doubles the row nor adds volumes while the worker is held.
    EXPECT_EQ(rows(), Texts{"Pictures"});
    gate->open();
    runPostedAction();
    EXPECT_EQ(rows(), machineRows);
    runPostedAction();
    EXPECT_EQ(rows(), machineRows);

    // Ending the worker first makes the count final; read earlier, it could miss a third action
    // still to come.
    ASSERT_TRUE(finish());
    EXPECT_EQ(system->postedCount(), 2);
}

TEST_F(PlacesList, destroyingTheControllerEndsAWaitingWorker)
{
    start(machineVolumes());
    runPostedAction();
    // The pass is over and its action has run, so the worker has nothing left to do but wait. The
    // wait has to end by the controller's destruction.
    ASSERT_TRUE(finish());
    EXPECT_EQ(log->count("places list (volume enum thread): Thread stopped."), 1);
    EXPECT_EQ(system->postedCount(), 1);
}

// Guards against shutdown hanging on a file system that never answers (a
// dead network mount): the controller is destroyed while its worker is stuck
// listing the volumes.
TEST_F(PlacesList, destroyingTheControllerDoesNotWaitForAWorkerStuckInTheListing)
{
    const auto gate = std::make_shared<CHoldingGate>();
    listingGate = gate;
    start(machineVolumes());
    ASSERT_TRUE(gate->waitUntilReached());

    EXPECT_TRUE(testsupport::endsInTime([&] { controller = nullptr; }));
    // The worker is still at the gate, which shows that the destructor returned without it.
    EXPECT_EQ(log->count("Thread stopped."), 0);

    // Has to come before finish: the worker holds the file system until it gets past the gate.
    gate->open();
    ASSERT_TRUE(finish());
    EXPECT_EQ(log->count("places list (volume enum thread): Thread stopped."), 1);
    // Once released, the worker notices the end before it looks at a single volume, and it posts
    // nothing.
    EXPECT_EQ(log->count("Checking volume"), 0);
    EXPECT_EQ(system->postedCount(), 0);
}

TEST_F(PlacesList, aVolumeThatDoesNotAnswerInTimeIsLeftOut)
{
    const auto gate = std::make_shared<CHoldingGate>();
    std::vector<SVolumeSetup> volumes = machineVolumes();
    // The share, whose row is the last of machineRows, hence the pop_back below.
    volumes[1].rootsGate = gate;
    volumeTimeLimit = std::chrono::milliseconds(1000);
    start(std::move(volumes));
    // The worker posts after giving up on the share, about a second in and well within the time
    // takeAction waits.
    runPostedAction();

    Texts expected = machineRows;
    expected.pop_back();
    EXPECT_EQ(rows(), expected);
    EXPECT_EQ(log->count("Exception during 'checking volume 'fake:share'.' (Error): The volume 'fake:share' did not "
                         "answer in time."),
              1);
    // Lets the stuck call return, so that the file system can go when the fixture finishes.
    gate->open();
}

TEST_F(PlacesList, anActionThatArrivesAfterTheControllerWentDoesNothing)
{
    start(machineVolumes());
    P<IAction> action = system->takeAction();
    ASSERT_TRUE(action);
    // Taken while the controller and its worker still exist, as the mark the count has to fall
    // below.
    const int32_t systemReferences = system->getReferenceCount();
    controller = nullptr;
    // Once the worker has ended, the waiting action holds nothing of the
    // system: a system whose queue holds the action would hold itself.
    const auto deadline = std::chrono::steady_clock::now() + placestest::waitBound;
    // The worker ends on its own thread, after the controller's destructor may have returned, so
    // the count is polled until it drops or the time runs out.
    while (system->getReferenceCount() >= systemReferences && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_LT(system->getReferenceCount(), systemReferences);

    action->run();
    // The view outlives the controller, so its rows can still be read: the late action has added
    // no volumes.
    EXPECT_EQ(rows(), Texts{"Pictures"});
    EXPECT_EQ(log->count("Performing 'initList' action..."), 0);
    action = nullptr;
}
