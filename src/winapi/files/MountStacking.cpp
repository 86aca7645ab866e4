#include "winapi/files/MountStacking.h"

#include <string_view>
#include <unordered_map>

namespace winapi {

namespace {

constexpr size_t none = static_cast<size_t>(-1);

// Answers "is this mount one of that mount's parents" in constant time.
//
// The entry that first carries an id is its node; each node links to the
// node of its parent id. Links form trees whose roots are nodes without a
// parent in the table, or nodes on a loop of links. Above a node lie its
// tree ancestors and, when its root is on a loop, that whole loop.
class MountAncestry {
public:
    explicit MountAncestry(const std::vector<MountEntry>& table)
        : m_parent(table.size(), none)
        , m_loop(table.size(), 0)
        , m_enter(table.size(), none)
        , m_leave(table.size(), 0)
        , m_root(table.size(), none)
    {
        for (size_t i = 0; i < table.size(); ++i)
            m_nodeOfId.emplace(table[i].id, i);
        for (const auto& [id, node] : m_nodeOfId) {
            const size_t parent = nodeOf(table[node].parentId);
            if (parent != node)
                m_parent[node] = parent;
        }
        markLoops();
        numberTrees();
    }

    // Whether the walk up from `entry`'s parent id comes to `ancestor`'s id.
    bool isParentOf(const MountEntry& ancestor, const MountEntry& entry) const
    {
        const size_t from = nodeOf(entry.parentId);
        const size_t wanted = nodeOf(ancestor.id);
        if (from == none || wanted == none)
            return false;
        if (m_loop[wanted] != 0)
            return m_loop[m_root[from]] == m_loop[wanted];
        return m_enter[wanted] <= m_enter[from] && m_enter[from] < m_leave[wanted];
    }

private:
    size_t nodeOf(unsigned id) const
    {
        const auto found = m_nodeOfId.find(id);
        return found == m_nodeOfId.end() ? none : found->second;
    }

    // Numbers each loop of links from 1 on and tags its nodes.
    void markLoops()
    {
        enum : unsigned char { unseen, onPath, done };
        std::vector<unsigned char> state(m_parent.size(), unseen);
        std::vector<size_t> path;
        size_t loops = 0;
        for (const auto& [id, start] : m_nodeOfId) {
            path.clear();
            size_t node = start;
            for (; node != none && state[node] == unseen; node = m_parent[node]) {
                state[node] = onPath;
                path.push_back(node);
            }
            if (node != none && state[node] == onPath) {
                ++loops;
                for (auto member = path.rbegin(); member != path.rend(); ++member) {
                    m_loop[*member] = loops;
                    if (*member == node)
                        break;
                }
            }
            for (const size_t visited : path)
                state[visited] = done;
        }
    }

    // Numbers the nodes depth first, with loop nodes as roots: a node's
    // descendants get the numbers from its m_enter up to its m_leave.
    void numberTrees()
    {
        std::vector<std::vector<size_t>> children(m_parent.size());
        std::vector<size_t> roots;
        for (const auto& [id, node] : m_nodeOfId) {
            if (m_parent[node] != none && m_loop[node] == 0)
                children[m_parent[node]].push_back(node);
            else
                roots.push_back(node);
        }
        size_t clock = 0;
        std::vector<size_t> pending;
        for (const size_t root : roots) {
            pending.assign(1, root);
            while (!pending.empty()) {
                const size_t node = pending.back();
                if (m_enter[node] != none) {
                    m_leave[node] = clock;
                    pending.pop_back();
                    continue;
                }
                m_enter[node] = clock++;
                m_root[node] = root;
                pending.insert(pending.end(), children[node].begin(), children[node].end());
            }
        }
    }

    std::unordered_map<unsigned, size_t> m_nodeOfId;
    std::vector<size_t> m_parent;
    std::vector<size_t> m_loop;
    std::vector<size_t> m_enter;
    std::vector<size_t> m_leave;
    std::vector<size_t> m_root;
};

// The mount points as a tree of folders, "/" first; each folder lists the
// entries mounted on it in table order. Names point into the table.
class MountFolders {
public:
    explicit MountFolders(const std::vector<MountEntry>& table) : m_folders(1)
    {
        for (size_t i = 0; i < table.size(); ++i) {
            size_t folder = 0;
            forEachName(table[i].mountPoint, [&](std::string_view name) {
                const auto [child, added] = m_folders[folder].children.emplace(name, m_folders.size());
                folder = child->second;
                if (added)
                    m_folders.emplace_back();
            });
            m_folders[folder].mounts.push_back(i);
        }
    }

    // Calls `visit` with the mounts of "/" and of each folder down to
    // `mountPoint` (one of the table's) until it answers true.
    template <typename Visit>
    bool anyOnTheWayTo(std::string_view mountPoint, Visit visit) const
    {
        size_t folder = 0;
        bool found = visit(m_folders[folder].mounts);
        forEachName(mountPoint, [&](std::string_view name) {
            folder = m_folders[folder].children.find(name)->second;
            found = found || visit(m_folders[folder].mounts);
        });
        return found;
    }

private:
    struct Folder {
        std::unordered_map<std::string_view, size_t> children;
        std::vector<size_t> mounts;
    };

    template <typename Call>
    static void forEachName(std::string_view path, Call call)
    {
        size_t start = 1;
        while (start < path.size()) {
            size_t end = path.find('/', start);
            if (end == std::string_view::npos)
                end = path.size();
            call(path.substr(start, end - start));
            start = end + 1;
        }
    }

    std::vector<Folder> m_folders;
};

}

void markHiddenMounts(std::vector<MountEntry>& table)
{
    const MountAncestry ancestry(table);
    const MountFolders folders(table);
    for (size_t i = 0; i < table.size(); ++i) {
        // Latest first: the mount on top is rarely one of the parents.
        table[i].hidden = folders.anyOnTheWayTo(table[i].mountPoint, [&](const std::vector<size_t>& mounts) {
            for (auto later = mounts.rbegin(); later != mounts.rend() && *later > i; ++later) {
                if (!ancestry.isParentOf(table[*later], table[i]))
                    return true;
            }
            return false;
        });
    }
}

}
