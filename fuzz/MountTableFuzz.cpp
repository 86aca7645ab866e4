// Mount tables from text: the first line is the home folder, the rest a
// mountinfo text. The parsed entries must be well formed, hidden exactly
// where the stacking rule says (checked against the rule written out pair by
// pair) and volumes as the home folder and "/" demand. The volume look-ups
// then run on every absolute path of the input and every mount point: what
// they find must be visible, hold the path and be the deepest such mount.
#include "FuzzCheck.h"
#include "winapi/files/MountStacking.h"
#include "winapi/files/MountTable.h"
#include "winapi/kernel32.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace {

using winapi::MountEntry;

// `inner` is `outer` or lies below it, by whole segments.
bool holds(const std::string& outer, const std::string& inner)
{
    return outer == "/" || inner == outer
        || (inner.size() > outer.size() && inner.starts_with(outer) && inner[outer.size()] == '/');
}

// The walk up from `entry`'s parent id, by the first entry of each id, up to
// an unknown id or a repeat; whether it comes to `ancestorId`.
bool isParentByWalk(const std::unordered_map<unsigned, unsigned>& parentOfId, unsigned ancestorId,
                    const MountEntry& entry)
{
    std::unordered_set<unsigned> seen;
    for (unsigned id = entry.parentId; seen.insert(id).second;) {
        const auto next = parentOfId.find(id);
        if (next == parentOfId.end())
            return false;
        if (id == ancestorId)
            return true;
        id = next->second;
    }
    return false;
}

std::vector<bool> hiddenByDefinition(const std::vector<MountEntry>& table)
{
    std::unordered_map<unsigned, unsigned> parentOfId;
    for (const MountEntry& entry : table)
        parentOfId.emplace(entry.id, entry.parentId);
    std::vector<bool> hidden(table.size(), false);
    for (size_t i = 0; i < table.size(); ++i) {
        for (size_t later = i + 1; later < table.size() && !hidden[i]; ++later)
            hidden[i] = holds(table[later].mountPoint, table[i].mountPoint)
                && !isParentByWalk(parentOfId, table[later].id, table[i]);
    }
    return hidden;
}

void checkEntries(const std::vector<MountEntry>& table, const std::string& home)
{
    const std::vector<bool> hidden = hiddenByDefinition(table);
    for (size_t i = 0; i < table.size(); ++i) {
        const MountEntry& entry = table[i];
        FUZZ_CHECK(!entry.mountPoint.empty() && entry.mountPoint[0] == '/');
        FUZZ_CHECK(winapi::normalizeAbsolutePath(entry.mountPoint) == entry.mountPoint);
        FUZZ_CHECK(!entry.root.empty());
        FUZZ_CHECK(entry.hidden == hidden[i]);
        FUZZ_CHECK(!(entry.hidden && entry.volume));
        if (!entry.hidden && entry.mountPoint == "/")
            FUZZ_CHECK(entry.volume);
        const std::string root = winapi::volumeRootOf(entry);
        FUZZ_CHECK(root.back() == '/' && root.substr(0, entry.mountPoint.size()) == entry.mountPoint);
        if (entry.volume)
            FUZZ_CHECK(winapi::driveTypeOf(entry, false) != DRIVE_UNKNOWN);
    }
    // Marking again changes nothing.
    std::vector<MountEntry> marked = table;
    winapi::markHiddenMounts(marked);
    for (size_t i = 0; i < table.size(); ++i)
        FUZZ_CHECK(marked[i].hidden == table[i].hidden);
    if (!home.empty()) {
        const MountEntry* homeMount = winapi::findMountOf(table, winapi::normalizeAbsolutePath(home), false);
        FUZZ_CHECK(!homeMount || homeMount->volume);
    }
}

// The look-ups on one normalized absolute path.
void checkLookUps(const std::vector<MountEntry>& table, const std::string& path)
{
    for (const bool volumesOnly : {false, true}) {
        const MountEntry* found = winapi::findMountOf(table, path, volumesOnly);
        for (const MountEntry& entry : table) {
            if (entry.hidden || (volumesOnly && !entry.volume) || !holds(entry.mountPoint, path))
                continue;
            FUZZ_CHECK(found != nullptr);
            FUZZ_CHECK(entry.mountPoint.size() <= found->mountPoint.size());
        }
        if (found) {
            FUZZ_CHECK(!found->hidden && (!volumesOnly || found->volume));
            FUZZ_CHECK(holds(found->mountPoint, path));
        }
    }
    const MountEntry* at = winapi::findMountAt(table, path);
    const bool visibleThere = std::any_of(table.begin(), table.end(), [&](const MountEntry& entry) {
        return !entry.hidden && entry.mountPoint == path;
    });
    FUZZ_CHECK((at != nullptr) == visibleThere);
    if (at)
        FUZZ_CHECK(!at->hidden && at->mountPoint == path);
    // A trailing "/" names the same folder.
    FUZZ_CHECK(winapi::findMountAt(table, path + "/") == at);
}

// The fields of the text that are absolute paths.
std::vector<std::string> absolutePathsIn(std::string_view text)
{
    std::vector<std::string> paths;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find_first_of(" \n", start);
        if (end == std::string_view::npos)
            end = text.size();
        if (end > start && text[start] == '/')
            paths.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    return paths;
}

}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const size_t lineEnd = std::min(input.find('\n'), input.size());
    // Only an absolute home folder is one; anything else stands for none.
    const std::string_view homeLine = input.substr(0, lineEnd);
    const std::string home = !homeLine.empty() && homeLine[0] == '/' ? std::string(homeLine) : std::string();
    const std::string_view mountInfo = input.substr(std::min(lineEnd + 1, input.size()));

    const std::vector<MountEntry> table = winapi::parseMountTable(mountInfo, home);
    checkEntries(table, home);

    std::vector<std::string> paths = absolutePathsIn(input);
    for (const MountEntry& entry : table)
        paths.push_back(entry.mountPoint);
    for (const std::string& path : paths) {
        const std::string normalized = winapi::normalizeAbsolutePath(winapi::unescapeMountField(path));
        checkLookUps(table, normalized);
        checkLookUps(table, normalized == "/" ? "/inside" : normalized + "/inside");
    }
    return 0;
}
