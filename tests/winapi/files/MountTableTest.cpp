/*
 * Feeds fixed mountinfo text to the parser and checks which entries count as volumes, how escapes
 * are decoded and which mounts are hidden. The same text, set as an override, then drives
 * GetLogicalDriveStringsW and GetDriveTypeW, so their answers do not depend on the machine.
 * Several tests pick entries by index, so a line put into or taken out of the fixture shifts their
 * expectations, as well as the length of the drive string.
 */
#include "winapi/kernel32.h"
#include "winapi/linux.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Pseudo file systems, a stick whose name has a blank, a bind mount of a
// folder, a snap image, a network share, a stacked mount and a subvolume.
const char fixture[] = "22 28 0:21 / /proc rw,relatime - proc proc rw\n"
                       "23 28 0:22 / /sys rw,relatime - sysfs sysfs rw\n"
                       "24 28 0:6 / /dev rw,relatime - devtmpfs devtmpfs rw,size=1k\n"
                       "27 24 0:25 / /dev/pts rw,relatime - devpts devpts rw,mode=600\n"
                       "32 23 0:29 / /sys/fs/cgroup rw,relatime - cgroup2 cgroup2 rw\n"
                       "28 1 254:0 / / rw,relatime - ext4 /dev/vda rw\n"
                       "40 28 0:50 / /run rw,nosuid - tmpfs tmpfs rw\n"
                       "41 40 0:51 / /run/mqueue rw - mqueue mqueue rw\n"
                       "42 28 8:17 / /media/user/My\\040Stick rw,nosuid shared:5 master:2 - vfat /dev/sdb1 rw\n"
                       "43 28 8:2 /srv/data /mnt/bind rw - ext4 /dev/sda2 rw\n"
                       "44 28 8:3 / /home rw - ext4 /dev/sda3 rw\n"
                       "45 28 7:1 / /snap/core/1 ro,nodev - squashfs /dev/loop1 ro\n"
                       "46 28 0:60 / /net/share rw - nfs4 server:/export rw\n"
                       "47 28 0:70 / /tmp/ram rw - tmpfs tmpfs rw\n"
                       "48 28 8:4 / /data rw - ext4 /dev/sda4 rw\n"
                       "49 28 8:5 / /data ro - xfs /dev/sda5 ro\n"
                       "50 28 0:80 /@home /btr rw - btrfs /dev/sda6 rw\n"
                       "51 28 11:0 / /media/cd ro - iso9660 /dev/sr0 ro\n"
                       "this line does not parse\n"
                       "52 28 x:y / /broken rw - ext4 /dev/sda7 rw\n";

// Keeps the order of the table, so the expected lists below follow the order of the mount lines
// and are not sorted.
std::vector<std::string> volumeMountPoints(const std::vector<winapi::MountEntry>& table)
{
    std::vector<std::string> points;
    for (const auto& entry : table) {
        if (entry.volume)
            points.push_back(entry.mountPoint);
    }
    return points;
}

// Sets the text for one scope, and the destructor takes it back even when an ASSERT leaves the
// test early. Two of these must not overlap, because the inner one clears the override altogether
// instead of restoring the outer text.
class MountInfoOverride {
public:
    explicit MountInfoOverride(const char* text) { winapi::setMountInfoOverride(std::string(text)); }
    ~MountInfoOverride() { winapi::setMountInfoOverride(std::nullopt); }
};

TEST(MountTable, keepsDiskNetworkRootAndHomeVolumesOnly)
{
    // The bind mount on /mnt/bind and the subvolume on /btr both have a root other than "/", yet
    // only the btrfs one is a volume. The squashfs image and the tmpfs on /tmp/ram drop out, and
    // /data appears once although two mounts are stacked there.
    const auto table = winapi::parseMountTable(fixture, "/home/user");
    const std::vector<std::string> expected = {
        "/", "/media/user/My Stick", "/home", "/net/share", "/data", "/btr", "/media/cd",
    };
    EXPECT_EQ(volumeMountPoints(table), expected);
}

// Guards against cameras on FUSE mounts missing from the volumes.
TEST(MountTable, keepsCameraAndRemovableFuseMountsButNotDesktopHelpers)
{
    // The phone lies outside the media folders and counts by its type, while the camera has an
    // unfamiliar type and counts by its place under /run/media. The portal shows that a place
    // under /media does not suffice for a desktop helper.
    const char fuseMounts[] = "28 1 254:0 / / rw,relatime - ext4 /dev/vda rw\n"
                              "60 28 0:90 / /home/user/phone rw,nosuid - fuse.jmtpfs jmtpfs rw\n"
                              "61 28 0:91 / /run/media/user/camera rw,nosuid - fuse.someCameraFs camfs rw\n"
                              "62 28 0:92 / /run/user/1000/gvfs rw,nosuid - fuse.gvfsd-fuse gvfsd-fuse rw\n"
                              "63 28 0:93 / /home/user/archive rw,nosuid - fuse.archivemount archivemount rw\n"
                              "64 28 0:94 / /media/user/portal rw,nosuid - fuse.portal portal rw\n";
    // With this home folder, neither mount below /home/user can count merely because it holds the
    // home.
    const auto table = winapi::parseMountTable(fuseMounts, "/nowhere");
    const std::vector<std::string> expected = {"/", "/home/user/phone", "/run/media/user/camera"};
    EXPECT_EQ(volumeMountPoints(table), expected);
}

TEST(MountTable, decodesEscapesAndSkipsLinesThatDoNotParse)
{
    const auto table = winapi::parseMountTable(fixture, "/home/user");
    // The fixture has 20 lines. The one without fields and the one whose device is x:y are
    // dropped, and both stand at the end, so the indexes used here equal the line positions
    // counted from 0.
    ASSERT_EQ(table.size(), 18u);
    // This line carries two optional fields, shared:5 and master:2, before the lone dash. Type and
    // source are right only if they are read from behind the dash and not at a fixed position.
    const auto& stick = table[8];
    EXPECT_EQ(stick.mountPoint, "/media/user/My Stick");
    EXPECT_EQ(stick.fileSystemType, "vfat");
    EXPECT_EQ(stick.source, "/dev/sdb1");
    EXPECT_EQ(stick.major, 8u);
    EXPECT_EQ(stick.minor, 17u);
    EXPECT_FALSE(stick.readOnly);
    EXPECT_EQ(table[9].root, "/srv/data");
    EXPECT_TRUE(table[11].readOnly);

    // Three octal digits after a backslash make one character: 011 is a tab, 134 a backslash, 012
    // a line feed and 040 a blank. The \0x is no such group and stays as it is.
    const auto escaped =
        winapi::parseMountTable("1 0 8:1 / /a\\011b\\134c\\012d\\0x rw - ext4 /dev/x\\040y rw\n", "");
    ASSERT_EQ(escaped.size(), 1u);
    EXPECT_EQ(escaped[0].mountPoint, "/a\tb\\c\nd\\0x");
    EXPECT_EQ(escaped[0].source, "/dev/x y");
}

TEST(MountTable, laterMountHidesTheOneBelow)
{
    const auto table = winapi::parseMountTable(fixture, "/home/user");
    EXPECT_TRUE(table[14].hidden); // ext4 on /data
    EXPECT_FALSE(table[15].hidden); // xfs on /data
    // A hidden mount stays in the table with its index but is never offered as a volume.
    EXPECT_FALSE(table[14].volume);

    // Here the later mount on /mnt lies above the older /mnt/inner, so an entry can be hidden by a
    // mount on a parent folder and not only by one on the same path.
    const auto covered = winapi::parseMountTable("1 0 8:1 / / rw - ext4 /dev/a rw\n"
                                                 "2 1 8:2 / /mnt/inner rw - ext4 /dev/b rw\n"
                                                 "3 1 8:3 / /mnt rw - ext4 /dev/c rw\n",
                                                 "");
    EXPECT_EQ(volumeMountPoints(covered), (std::vector<std::string>{"/", "/mnt"}));
}

TEST(MountTable, homeOnAPseudoFileSystemStillCounts)
{
    // Both tmpfs mounts look alike, but /home/ci holds the home folder and so counts, while /tmp
    // does not. The home is passed with a ".." and a trailing slash and still leads to /home/ci.
    const auto table = winapi::parseMountTable("1 0 0:40 / / rw - overlay overlay rw\n"
                                               "2 1 0:41 / /home/ci rw - tmpfs tmpfs rw\n"
                                               "3 1 0:42 / /tmp rw - tmpfs tmpfs rw\n",
                                               "/home/ci/work/../");
    EXPECT_EQ(volumeMountPoints(table), (std::vector<std::string>{"/", "/home/ci"}));
}

TEST(GetLogicalDriveStrings, honoursTheSizeQueryProtocol)
{
    MountInfoOverride table(fixture);
    // The length is given because a literal with embedded nulls would otherwise end at the first
    // one. The seven roots with their nulls take 2 + 22 + 7 + 12 + 7 + 6 + 11 = 67 characters.
    const std::u16string expected =
        std::u16string(u"/\0/media/user/My Stick/\0/home/\0/net/share/\0/data/\0/btr/\0/media/cd/\0", 67);

    // A query counts the final null that ends the list, 67 + 1 = 68, whereas a successful call
    // returns 67 without it. A result larger than the size passed in therefore tells the caller
    // that the buffer was too small.
    EXPECT_EQ(GetLogicalDriveStringsW(0, nullptr), 68u);
    std::vector<WCHAR> buffer(68, u'#');
    // One character short is the tightest failing case, and the '#' filling reveals any write.
    EXPECT_EQ(GetLogicalDriveStringsW(67, buffer.data()), 68u);
    EXPECT_EQ(buffer[0], u'#') << "nothing is written into too small a buffer";

    EXPECT_EQ(GetLogicalDriveStringsW(68, buffer.data()), 67u);
    EXPECT_EQ(std::u16string(buffer.data(), 67), expected);
    EXPECT_EQ(buffer[67], 0);
}

struct DriveTypeCase {
    const char16_t* root;
    UINT type;
};

TEST(GetDriveType, followsTheFileSystemAndTheMountSource)
{
    MountInfoOverride table(fixture);
    // The lookup is not limited to volumes: /tmp/ram and /proc have a type though they are not
    // listed as drives. A mount of unknown kind differs from a path that is no mount point at all,
    // and the trailing slash may be left out.
    const DriveTypeCase cases[] = {
        {u"/media/user/My Stick/", DRIVE_REMOVABLE},
        {u"/net/share/", DRIVE_REMOTE},
        {u"/net/share", DRIVE_REMOTE},
        {u"/media/cd/", DRIVE_CDROM},
        {u"/tmp/ram/", DRIVE_RAMDISK},
        {u"/proc/", DRIVE_UNKNOWN},
        {u"/data/", DRIVE_FIXED},
        {u"/no/such/mount/point/", DRIVE_NO_ROOT_DIR},
    };
    for (const auto& c : cases) {
        // Each character is narrowed on its own, which is enough because the roots in the cases
        // are plain ASCII.
        SCOPED_TRACE(std::string(c.root, c.root + std::char_traits<char16_t>::length(c.root)));
        EXPECT_EQ(GetDriveTypeW(c.root), c.type);
    }
}

}
