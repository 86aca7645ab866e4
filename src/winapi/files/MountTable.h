// The mount table behind the layer's volume functions.
//
// Volumes are the mounts of /proc/self/mountinfo that hold files a user
// keeps: whole file systems on block devices, network shares, the root and
// the mount that holds the home folder, cameras reached through FUSE and
// FUSE mounts under /media or /run/media. Kernel and runtime file systems
// (proc, sysfs, cgroup, devpts, tmpfs, squashfs images, ...) and bind
// mounts of single folders or files are left out. The process's table is
// parsed again only after /proc/self/mountinfo reports a change
// (MountTableCache.cpp).
#pragma once

#include "winapi/linux.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace winapi {

// A mountinfo field with its octal escapes ("\040" for a blank) decoded.
std::string unescapeMountField(std::string_view field);

// A path made absolute (against the working folder), with "//", "." and
// ".." segments removed, no trailing "/" except for "/" itself.
std::string normalizeAbsolutePath(const std::string& path);

// The deepest entry whose mount point holds `path` (an absolute, normalized
// path), among all entries or only among volumes; null when none does.
const MountEntry* findMountOf(const std::vector<MountEntry>& table, const std::string& path, bool volumesOnly);

// The entry mounted exactly at `path` (trailing "/" allowed); the visible one
// when mounts are stacked. Null when nothing is mounted there.
const MountEntry* findMountAt(const std::vector<MountEntry>& table, const std::string& path);

// DRIVE_* of an entry; `removableDevice` tells whether the device behind it
// reports itself removable.
UINT driveTypeOf(const MountEntry& entry, bool removableDevice);

// Whether the block device of the entry is removable (sysfs), false when
// unknown.
bool isRemovableDevice(const MountEntry& entry);

// The entry's mount point with a trailing "/" ("/", "/home/").
std::string volumeRootOf(const MountEntry& entry);

}
