#include "support/Utf16.h"

#include "winapi/kernel32.h"
#include "winapi/linux.h"

#include <gtest/gtest.h>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

using winapi::MountEntry;

std::string mountLine(int id, int parentId, const std::string& mountPoint, const char* type = "ext4")
{
    return std::to_string(id) + " " + std::to_string(parentId) + " 8:16 / " + mountPoint + " rw - " + type
        + " /dev/sdb rw\n";
}

// Each mount on the one before, all on /data.
std::string stackedMounts(int count)
{
    std::string text = mountLine(1, 0, "/");
    for (int i = 0; i < count; ++i)
        text += mountLine(i + 2, i + 1, "/data");
    return text;
}

// Groups of six: a folder of its own with a mount inside it, a shared
// folder stacked on across groups, a mount listed before the mount it sits
// on (a later mount on a folder above that does not hide it), and every
// third group a mount over the shared folders' parent or a tmpfs. Half way
// a mount over "/" hides all but the root.
std::string scatteredMounts(int groups)
{
    std::string text = mountLine(1, 0, "/");
    for (int group = 0; group < groups; ++group) {
        const int base = 2 + 6 * group;
        const std::string name = std::to_string(group);
        const std::string moved = "/opt/moved" + std::to_string(group % 5);
        text += mountLine(base, 1, "/mnt/disk" + name);
        text += mountLine(base + 1, 1, "/srv/shared/" + std::to_string(group % 7));
        text += mountLine(base + 2, base, "/mnt/disk" + name + "/inner");
        text += mountLine(base + 3, base + 4, moved + "/inside");
        text += mountLine(base + 4, 1, moved);
        if (group == groups / 2)
            text += mountLine(base + 5, 1, "/");
        else if (group % 3 == 0)
            text += mountLine(base + 5, 1, group % 2 ? "/srv" : "/srv/shared");
        else
            text += mountLine(base + 5, 1, "/run/user" + std::to_string(group % 4), "tmpfs");
    }
    return text;
}

// The rule written out pair by pair: a later mount on the same folder or one
// above hides an earlier one unless it is one of that one's parents, found
// by id (the first entry with the id counts) up to an unknown id or a repeat.
std::vector<bool> hiddenByDefinition(const std::vector<MountEntry>& table)
{
    std::unordered_map<unsigned, unsigned> parentOfId;
    for (const MountEntry& entry : table)
        parentOfId.emplace(entry.id, entry.parentId);
    const auto isParent = [&](unsigned ancestorId, const MountEntry& entry) {
        std::set<unsigned> seen;
        for (unsigned parent = entry.parentId; seen.insert(parent).second;) {
            if (parent == ancestorId)
                return true;
            const auto next = parentOfId.find(parent);
            if (next == parentOfId.end())
                return false;
            parent = next->second;
        }
        return false;
    };
    const auto holds = [](const std::string& outer, const std::string& inner) {
        return outer == "/" || inner == outer || inner.starts_with(outer + "/");
    };
    std::vector<bool> hidden(table.size(), false);
    for (size_t i = 0; i < table.size(); ++i) {
        for (size_t j = i + 1; j < table.size() && !hidden[i]; ++j)
            hidden[i] = holds(table[j].mountPoint, table[i].mountPoint) && !isParent(table[j].id, table[i]);
    }
    return hidden;
}

struct StackingCase {
    const char* name;
    std::string mountInfo;
};

// Guards the indexed hiding check: it must mark exactly what the pairwise
// rule marks, on large generated tables and on tables with odd parent ids.
TEST(MountStacking, hidesExactlyWhatThePairwiseRuleHides)
{
    const StackingCase cases[] = {
        {"2000 stacked", stackedMounts(2000)},
        {"2000 scattered", scatteredMounts(2000 / 6)},
        {"parent listed later, parent loop, self-parented",
         mountLine(1, 1, "/") + mountLine(2, 3, "/loop") + mountLine(4, 2, "/loop/in") + mountLine(3, 2, "/loop")
             + mountLine(5, 3, "/loop/in/deep") + mountLine(6, 6, "/loop/in") + mountLine(7, 4, "/loop/in/deep")
             + mountLine(3, 9, "/loop")},
        {"repeated ids and unknown parents",
         mountLine(1, 0, "/") + mountLine(7, 1, "/dup") + mountLine(7, 7, "/dup/x") + mountLine(8, 7, "/dup/x")
             + mountLine(9, 8, "/dup") + mountLine(10, 99, "/dup/x") + mountLine(7, 10, "/dup/x/y")},
        {"a loop without a way out",
         mountLine(1, 3, "/") + mountLine(2, 1, "/a") + mountLine(3, 2, "/") + mountLine(4, 2, "/a/b")
             + mountLine(5, 4, "/a")},
    };
    for (const StackingCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<MountEntry> table = winapi::parseMountTable(c.mountInfo, "/home/user");
        const std::vector<bool> expected = hiddenByDefinition(table);
        ASSERT_EQ(table.size(), expected.size());
        size_t hiddenCount = 0;
        for (size_t i = 0; i < table.size(); ++i) {
            EXPECT_EQ(table[i].hidden, expected[i]) << "entry " << i << " (" << table[i].mountPoint << ")";
            hiddenCount += expected[i] ? 1 : 0;
        }
        EXPECT_GT(hiddenCount, 0u) << "the case hides nothing";
        EXPECT_LT(hiddenCount, table.size()) << "the case hides everything";
    }
}

std::vector<std::string> logicalDriveStrings()
{
    std::vector<WCHAR> buffer(GetLogicalDriveStringsW(0, nullptr));
    GetLogicalDriveStringsW(static_cast<DWORD>(buffer.size()), buffer.data());
    std::vector<std::string> roots;
    for (const WCHAR* root = buffer.data(); *root; root += std::char_traits<char16_t>::length(root) + 1)
        roots.push_back(testsupport::utf8(root));
    return roots;
}

// Guards the volume list of a large table fed through the test hook: the
// visible ext4 mounts, in table order.
TEST(MountStacking, volumeListOfALargeTableKeepsTheVisibleDisks)
{
    const std::string mountInfo = scatteredMounts(2000 / 6);
    const std::vector<MountEntry> table = winapi::parseMountTable(mountInfo, "/home/user");
    const std::vector<bool> hidden = hiddenByDefinition(table);
    std::vector<std::string> expected;
    for (size_t i = 0; i < table.size(); ++i) {
        if (!hidden[i] && table[i].fileSystemType == "ext4")
            expected.push_back(table[i].mountPoint == "/" ? "/" : table[i].mountPoint + "/");
    }

    winapi::setMountInfoOverride(mountInfo);
    EXPECT_EQ(logicalDriveStrings(), expected);
    winapi::setMountInfoOverride(std::nullopt);
}

}
