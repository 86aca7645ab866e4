/*
 * Checks that the mount table is parsed once and shared, and parsed anew only after it changes.
 * Two ways of changing it are tried: override text set through a process-wide hook, and a real
 * tmpfs mount made by a forked child in a namespace of its own. Sharing is judged by comparing
 * snapshot addresses while the older snapshot is still held, so an address cannot have been
 * reused. The child reports through its exit code, and a last test swaps the text while four
 * threads read.
 */
#include "support/TemporaryFolder.h"

#include "winapi/kernel32.h"
#include "winapi/linux.h"

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <gtest/gtest.h>
#include <sched.h>
#include <string>
#include <sys/mount.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using testsupport::TemporaryFolder;
using winapi::MountEntry;

const char rootOnly[] = "21 1 8:1 / / rw - ext4 /dev/sda1 rw\n";

// The second line names 21, the id of the root mount, as its parent, and has a device of its own,
// 8:17.
const char withStick[] = "21 1 8:1 / / rw - ext4 /dev/sda1 rw\n"
                         "40 21 8:17 / /media/stick rw,nosuid - vfat /dev/sdb1 rw\n";

std::vector<std::string> mountPointsOfVolumes(const std::vector<MountEntry>& table)
{
    std::vector<std::string> points;
    for (const MountEntry& entry : table) {
        if (entry.volume)
            points.push_back(entry.mountPoint);
    }
    return points;
}

bool hasVisibleMountAt(const std::vector<MountEntry>& table, const std::string& mountPoint)
{
    // A hidden entry has another mount on top of it, so a path that is listed but covered does not
    // count as mounted.
    return std::any_of(table.begin(), table.end(),
                       [&](const MountEntry& entry) { return !entry.hidden && entry.mountPoint == mountPoint; });
}

class MountTableCache : public ::testing::Test {
protected:
    // The override outlives a test, so it is taken back here, also after a failed assertion.
    // Otherwise the next test in this process would read the text instead of the real table.
    void TearDown() override { winapi::setMountInfoOverride(std::nullopt); }
};

// Guards against parsing the table again on every call.
TEST_F(MountTableCache, callsWithoutAChangeShareOneSnapshot)
{
    winapi::setMountInfoOverride(std::string(withStick));
    const auto first = winapi::mountTableSnapshot();
    EXPECT_EQ(winapi::mountTableSnapshot().get(), first.get());
    // A drive query in between has to use the cached table too, without replacing it.
    GetLogicalDriveStringsW(0, nullptr);
    EXPECT_EQ(winapi::mountTableSnapshot().get(), first.get());
    EXPECT_EQ(mountPointsOfVolumes(*first), (std::vector<std::string>{"/", "/media/stick"}));
}

// Guards against a cached table outliving a change of the test hook.
TEST_F(MountTableCache, theTestHookTakesEffectAtTheNextCall)
{
    winapi::setMountInfoOverride(std::string(withStick));
    const auto withTheStick = winapi::mountTableSnapshot();
    EXPECT_EQ(GetDriveTypeW(u"/media/stick/"), DRIVE_REMOVABLE);

    // The older snapshot is still held across this change, which makes the address comparison
    // below meaningful and lets the test look at its contents afterwards.
    winapi::setMountInfoOverride(std::string(rootOnly));
    EXPECT_EQ(GetDriveTypeW(u"/media/stick/"), DRIVE_NO_ROOT_DIR);
    const auto rootAlone = winapi::mountTableSnapshot();
    EXPECT_NE(rootAlone.get(), withTheStick.get());
    EXPECT_EQ(mountPointsOfVolumes(*rootAlone), std::vector<std::string>{"/"});
    EXPECT_EQ(mountPointsOfVolumes(*withTheStick), (std::vector<std::string>{"/", "/media/stick"}))
        << "a snapshot handed out stays as it was";

    // Back to the process's table, which has no such mount.
    winapi::setMountInfoOverride(std::nullopt);
    EXPECT_FALSE(hasVisibleMountAt(*winapi::mountTableSnapshot(), "/media/stick"));
}

// The values travel as the child's exit status. Counting from 10 gives 11 to 14 for the real
// failures, well away from 0 and from the common exit code 1.
enum ChildResult {
    PASSED = 0,
    NO_OWN_NAMESPACE = 10,
    READ_AGAIN_WITHOUT_A_CHANGE,
    MOUNT_NOT_SEEN,
    READ_AGAIN_AFTER_THE_MOUNT,
    UNMOUNT_NOT_SEEN,
};

// In a mount namespace of its own, so that nothing else mounts meanwhile.
ChildResult watchOwnMounts(const std::string& folder)
{
    // The order matters: the propagation change runs only if unshare succeeded, as it would
    // otherwise alter the namespace of the parent. Making every mount private keeps the tmpfs
    // below from spreading to the other namespaces.
    if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        return NO_OWN_NAMESPACE;
    const auto before = winapi::mountTableSnapshot();
    if (winapi::mountTableSnapshot() != before)
        return READ_AGAIN_WITHOUT_A_CHANGE;
    // A refused mount counts as a missing privilege, so it leads to a skipped test and not to a
    // failure.
    if (mount("korvo-test", folder.c_str(), "tmpfs", 0, nullptr) != 0)
        return NO_OWN_NAMESPACE;
    const auto mounted = winapi::mountTableSnapshot();
    // Both halves are needed: a new snapshot alone could still lack the folder, and the folder
    // must be visible, not merely listed.
    if (mounted == before || !hasVisibleMountAt(*mounted, folder))
        return MOUNT_NOT_SEEN;
    if (winapi::mountTableSnapshot() != mounted)
        return READ_AGAIN_AFTER_THE_MOUNT;
    if (umount(folder.c_str()) != 0 || hasVisibleMountAt(*winapi::mountTableSnapshot(), folder))
        return UNMOUNT_NOT_SEEN;
    return PASSED;
}

// Guards the change report of /proc/self/mountinfo: a mount and an unmount
// are seen at the next call, also in a forked child that moved to a
// namespace of its own after the parent had read the table.
TEST_F(MountTableCache, theProcessTableIsReadAgainAfterAMountAndAnUnmount)
{
    TemporaryFolder folder;
    // The table lists real paths, so a temporary folder reached through a symbolic link would
    // never match without this.
    const std::string mountPoint = std::filesystem::canonical(folder.path()).string();
    // Besides checking the start, this call fills the cache that the child inherits at the fork.
    ASSERT_FALSE(hasVisibleMountAt(*winapi::mountTableSnapshot(), mountPoint));

    const pid_t child = fork();
    ASSERT_GE(child, 0);
    // _exit runs no destructors and no exit handlers, so the child neither destroys its copy of
    // the folder object nor goes on with the test run.
    if (child == 0)
        _exit(watchOwnMounts(mountPoint));
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == NO_OWN_NAMESPACE)
        GTEST_SKIP() << "no mount namespace of its own (needs root)";
    EXPECT_EQ(WEXITSTATUS(status), PASSED) << "ChildResult " << WEXITSTATUS(status);
}

// Guards the cache's lock: readers on several threads while the table
// changes see one whole table or the other.
TEST_F(MountTableCache, threadsReadWhileTheTableChanges)
{
    const std::vector<std::string> stickVolumes = {"/", "/media/stick"};
    const std::vector<std::string> rootVolumes = {"/"};
    // This must come before the threads start: a first read of the machine's own table would match
    // neither list and count as torn.
    winapi::setMountInfoOverride(std::string(withStick));
    std::atomic<int> torn = 0;
    std::atomic<int> readersLeft = 4;
    std::vector<std::thread> readers;
    for (int reader = 0; reader < 4; ++reader) {
        readers.emplace_back([&] {
            for (int call = 0; call < 5000; ++call) {
                // The snapshot is a temporary that lives until the end of this statement, long
                // enough for the mount points to be copied out even if the table is replaced
                // meanwhile.
                const std::vector<std::string> volumes = mountPointsOfVolumes(*winapi::mountTableSnapshot());
                if (volumes != stickVolumes && volumes != rootVolumes)
                    ++torn;
                GetLogicalDriveStringsW(0, nullptr);
            }
            --readersLeft;
        });
    }
    // Changes go on until the last reader has finished, so every read can meet one. Change 0 sets
    // the root alone, change 1 adds the stick, and so on in turn.
    for (int change = 0; readersLeft > 0; ++change)
        winapi::setMountInfoOverride(std::string(change % 2 ? withStick : rootOnly));
    for (std::thread& reader : readers)
        reader.join();
    EXPECT_EQ(torn.load(), 0);
}

}
