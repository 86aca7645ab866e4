/*
 * Feeds made-up mount tables to the device watcher and checks which windows hear WM_DEVICECHANGE.
 * A test replaces the table with setMountInfoOverride(), calls checkMountChanges() to have it
 * compared, then reads the global list that the window procedure fills. The fixture empties that
 * list and installs the root-only table before a window is created, so the later difference is
 * known exactly.
 */
#include "support/QueueTestSupport.h"
#include "winapi/linux.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const char rootOnly[] = "21 1 8:1 / / rw,relatime shared:1 - ext4 /dev/sda1 rw\n"
                        "22 21 0:20 / /proc rw,nosuid shared:2 - proc proc rw\n";

// Adds one line to the root-only table: a vfat volume from /dev/sdb1. Going to this table is an
// arrival, going back is a removal.
const char withStick[] = "21 1 8:1 / / rw,relatime shared:1 - ext4 /dev/sda1 rw\n"
                         "22 21 0:20 / /proc rw,nosuid shared:2 - proc proc rw\n"
                         "40 21 8:17 / /media/stick rw,nosuid - vfat /dev/sdb1 rw\n";

// The added fourth line is a binfmt_misc mount with device number 0:45 and no /dev source, so it
// must not count as a volume.
const char withStickAndTmpfs[] = "21 1 8:1 / / rw,relatime shared:1 - ext4 /dev/sda1 rw\n"
                                 "22 21 0:20 / /proc rw,nosuid shared:2 - proc proc rw\n"
                                 "40 21 8:17 / /media/stick rw,nosuid - vfat /dev/sdb1 rw\n"
                                 "41 22 0:45 / /proc/sys/fs/binfmt_misc rw - binfmt_misc binfmt_misc rw\n";

struct Heard {
    HWND window;
    WPARAM event;
    DWORD deviceType;
};

std::vector<Heard> heard;

LRESULT recordingProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_DEVICECHANGE) {
        const auto* header = reinterpret_cast<const DEV_BROADCAST_HDR*>(lParam);
        // The device type is copied out while the message is being handled; the header pointer
        // itself is not kept.
        heard.push_back(Heard{window, wParam, header->dbch_devicetype});
        return TRUE;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

class DeviceBroadcast : public ::testing::Test {
protected:
    void SetUp() override
    {
        heard.clear();
        // This has to precede window creation, because a window's first comparison is made against
        // the table in force when watching began.
        winapi::setMountInfoOverride(std::string(rootOnly));
    }

    void TearDown() override { winapi::setMountInfoOverride(std::nullopt); }

    HWND createWindow(HWND parent) const { return windowClass.create(parent); }

    queuetest::RegisteredClass windowClass{u"DeviceBroadcastTest", recordingProcedure};
};

TEST_F(DeviceBroadcast, mountedAndUnmountedVolumesReachEveryTopLevelWindowInCreationOrder)
{
    HWND first = createWindow(nullptr);
    HWND second = createWindow(nullptr);
    // The child and the message-only window exist so that a count of two, out of four windows,
    // proves they were passed over.
    HWND child = createWindow(first);
    HWND messageOnly = createWindow(HWND_MESSAGE);

    winapi::setMountInfoOverride(std::string(withStick));
    winapi::checkMountChanges();
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[0].window, first);
    EXPECT_EQ(heard[1].window, second);
    for (const Heard& each : heard) {
        EXPECT_EQ(each.event, DBT_DEVICEARRIVAL);
        EXPECT_EQ(each.deviceType, DBT_DEVTYP_VOLUME);
    }

    heard.clear();
    winapi::setMountInfoOverride(std::string(rootOnly));
    winapi::checkMountChanges();
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[0].event, DBT_DEVICEREMOVECOMPLETE);

    DestroyWindow(messageOnly);
    DestroyWindow(child);
    DestroyWindow(second);
    DestroyWindow(first);
}

TEST_F(DeviceBroadcast, pseudoFileSystemsAndAnUnchangedTableSendNothing)
{
    HWND window = createWindow(nullptr);
    winapi::setMountInfoOverride(std::string(withStick));
    winapi::checkMountChanges();
    // Forgets the stick's arrival, so that whatever is in the list afterwards comes from the two
    // checks below.
    heard.clear();

    winapi::checkMountChanges();
    winapi::setMountInfoOverride(std::string(withStickAndTmpfs));
    winapi::checkMountChanges();
    EXPECT_TRUE(heard.empty());
    DestroyWindow(window);
}

TEST_F(DeviceBroadcast, aThreadWhoseLastTopLevelWindowIsGoneStopsWatching)
{
    HWND window = createWindow(nullptr);
    DestroyWindow(window);
    winapi::setMountInfoOverride(std::string(withStick));
    winapi::checkMountChanges();
    EXPECT_TRUE(heard.empty());

    // A new window starts from the table as it is now.
    window = createWindow(nullptr);
    // The stick was already mounted when this window was created, so it is part of the starting
    // table and is not announced.
    winapi::checkMountChanges();
    EXPECT_TRUE(heard.empty());
    DestroyWindow(window);
}

}
