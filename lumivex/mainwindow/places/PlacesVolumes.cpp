/*
 * Turns a volume into a list entry, puts the entries in order and writes their row text.
 * getVolumeInfo walks the volume's roots and stores the chosen one with its drive letter; sorting
 * and row text then work from that entry and ask the volume again only for its label and device
 * name. An entry must be filled by getVolumeInfo first, because its volume is used without a null
 * check, whereas its root may be null and is checked.
 */
#include "lumivex/mainwindow/places/PlacesVolumes.h"

#include "lumivex/mainwindow/camera/CameraURI.h"

#include "korvo/Enumerations.h"
#include "korvo/System.h"

#include <algorithm>

namespace lvx {

namespace {

int32_t compareTexts(const korvo::String& a, const korvo::String& b)
{
    return a.get()->compare(b, 0, -1);
}

}

signed char getDriveLetter(const korvo::IURI* uri)
{
    if (!uri)
        return -1;
    const korvo::String text = uri->toString();
    const char* const prefix = "file:///";
    if (text.length() != 11 || !text.get()->regionMatchesLatin1(prefix, 0) || !text.get()->endsWithLatin1(":/"))
        return -1;
    const int32_t letter = text.get()->charAt(8);
    if (letter >= 'a' && letter <= 'z')
        return static_cast<signed char>(letter - 'a' + 'A');
    if (letter >= 'A' && letter <= 'Z')
        return static_cast<signed char>(letter);
    return -1;
}

bool getVolumeInfo(korvo::IFileSystemVolume& volume, SPlacesVolumeInfo& info)
{
    const korvo::P<korvo::IConstEnum> roots = volume.getRootObjects();
    // Tested before the entry is touched, so a false result leaves info as it was.
    if (!roots || !roots->hasMoreElements())
        return false;
    info.volume = korvo::P<korvo::IFileSystemVolume>(&volume);
    info.root = nullptr;
    info.driveLetter = -1;
    while (roots->hasMoreElements()) {
        const korvo::P<korvo::IURI> root = korvo::nextAs<korvo::IURI>(roots);
        if (!root)
            continue;
        const signed char letter = getDriveLetter(root.get());
        if (letter >= 0) {
            // A drive root replaces a root without a letter, and a lower letter replaces a higher
            // one: roots D:/ then C:/ end as C. A root without a letter is taken only while there
            // is none yet. If every element is null or no URI, the root stays null and the result
            // is still true.
            if (!info.root || info.driveLetter < 0 || letter < info.driveLetter) {
                info.root = root;
                info.driveLetter = letter;
            }
        } else if (!info.root) {
            info.root = root;
        }
    }
    return true;
}

bool isCameraVolume(const SPlacesVolumeInfo& info)
{
    return info.root && info.root->hasScheme(korvo::String(cameraScheme));
}

int32_t compareVolumes(const SPlacesVolumeInfo& a, const SPlacesVolumeInfo& b)
{
    const bool aIsCamera = isCameraVolume(a);
    const bool bIsCamera = isCameraVolume(b);
    if (aIsCamera != bIsCamera)
        return aIsCamera ? -1 : 1;
    if (aIsCamera)
        return a.volume->getLabel().get()->compareIgnoreCase(b.volume->getLabel(), 0, -1);
    const bool aHasLetter = a.driveLetter >= 0;
    const bool bHasLetter = b.driveLetter >= 0;
    if (aHasLetter != bHasLetter)
        return aHasLetter ? -1 : 1;
    // The operands are swapped to get falling letters: for a = E (69) and b = D (68) the result is
    // -1, so E comes first.
    if (aHasLetter)
        return b.driveLetter - a.driveLetter;
    return compareTexts(a.root ? a.root->toString() : korvo::String::emptyUTF8(),
                        b.root ? b.root->toString() : korvo::String::emptyUTF8());
}

void sortVolumes(PlacesVolumeArray& volumes)
{
    const auto less = [](const SPlacesVolumeInfo& a, const SPlacesVolumeInfo& b) {
        return compareVolumes(a, b) < 0;
    };
    SPlacesVolumeInfo* first = volumes.m_pData;
    SPlacesVolumeInfo* last = first + volumes.m_nSize;
    // The comparison must stay a strict order, false for equal entries, as the heap functions
    // require. An empty array gives an empty range, which both calls leave alone.
    std::make_heap(first, last, less);
    std::sort_heap(first, last, less);
}

korvo::String placeTextOf(const SPlacesVolumeInfo& info)
{
    const korvo::String label = info.volume->getLabel().trim();
    if (isCameraVolume(info))
        return label;
    const korvo::String device = info.volume->getDeviceName().trim();
    const korvo::String path = korvo::uriToNativePath(info.root.get(), false);
    korvo::String text = korvo::String::emptyUTF8();
    if (!device.isEmpty()) {
        text.append(device);
        // The colon appears only when a label follows: with a blank label the text reads
        // "SD-Reader (/media/sd/)".
        text.appendLatin1(label.isEmpty() ? " " : ": ");
    }
    if (!label.isEmpty()) {
        text.append(label);
        text.appendLatin1(" ");
    }
    if (!path.isEmpty()) {
        text.appendLatin1("(");
        text.append(path);
        text.appendLatin1(")");
    }
    return text;
}

}
