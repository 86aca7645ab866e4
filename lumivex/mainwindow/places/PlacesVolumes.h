// The volumes of the places list: what the list keeps of each one, the root
// it shows, the order of the entries and the text of their rows.
//
// Cameras ("digicam" roots) come first, by label ignoring case; then the
// volumes with a drive letter, by falling letter (E: before D:); then the
// rest, by root text. Free functions, safe on any thread for objects the
// caller does not share.
#pragma once

#include "korvo/FileSystem.h"
#include "korvo/P.h"
#include "korvo/SimpleArray.h"
#include "korvo/String.h"
#include "korvo/URI.h"

#include <cstdint>

namespace lvx {

struct SPlacesVolumeInfo {
    korvo::P<korvo::IFileSystemVolume> volume;
    // The lowest drive-letter root, else the first root.
    korvo::P<korvo::IURI> root;
    // Upper case; -1 when the root is no drive root.
    signed char driveLetter = -1;
};

using PlacesVolumeArray = korvo::TSimpleArray<SPlacesVolumeInfo>;

// The upper-case letter of a drive root ("file:///" + letter + ":/"), else -1.
signed char getDriveLetter(const korvo::IURI* uri);

// False for a volume without roots (not mounted); otherwise fills the entry
// with the volume, its root and the root's drive letter.
bool getVolumeInfo(korvo::IFileSystemVolume& volume, SPlacesVolumeInfo& info);

bool isCameraVolume(const SPlacesVolumeInfo& info);

// Negative when a comes first.
int32_t compareVolumes(const SPlacesVolumeInfo& a, const SPlacesVolumeInfo& b);

// Sorts in place (heap sort: entries that compare equal may swap).
void sortVolumes(PlacesVolumeArray& volumes);

// The text of the volume's row: a camera's label; for another volume the
// device name, the label and the root's path in brackets, each when not
// blank ("SD-Reader: HOLIDAY (/media/sd/)").
korvo::String placeTextOf(const SPlacesVolumeInfo& info);

}
