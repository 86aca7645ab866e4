// The registry's hives: a tree of keys and values per root, kept in one UTF-8
// text file per hive.
//
// Every access runs under a process-wide mutex and an exclusive flock on the
// folder's lock file, so threads and processes take turns. The file is read
// again on every access (the tree is parsed again only when the text
// changed); a change is written to a temporary file that is synced and
// renamed over the hive, and the folder is synced; temporary files that a
// crashed writer left are removed then. A hive that cannot be parsed, or
// that ends before its end marker, is renamed aside, never deleted, with a
// warning on stderr.
#pragma once

#include "winapi/base.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace winapi::registry {

struct Value {
    std::u16string name;
    DWORD type = 0;
    std::vector<uint8_t> data;
};

// How deep keys nest below a hive's root, as on Windows.
constexpr size_t maximumKeyDepth = 512;

struct Key {
    Key() = default;
    // Frees the sub-tree without recursion, so a chain of keys of any depth
    // costs no stack.
    ~Key();
    Key(const Key&) = delete;
    Key& operator=(const Key&) = delete;

    // Spelling of the first creation.
    std::u16string name;
    // 100-nanosecond intervals since 1601 (a FILETIME).
    uint64_t lastWrite = 0;
    // In the order they were first set.
    std::vector<Value> values;
    // Sorted by compareNames.
    std::vector<std::unique_ptr<Key>> subKeys;

    Key* findSubKey(std::u16string_view subKeyName) const;
    // The existing sub-key of that name or a new one.
    Key& obtainSubKey(std::u16string_view subKeyName, bool& created);
    bool removeSubKey(std::u16string_view subKeyName);
    Value* findValue(std::u16string_view valueName);
    bool removeValue(std::u16string_view valueName);
    void touch();
};

// Orders names without regard to case (-1, 0, 1).
int compareNames(std::u16string_view a, std::u16string_view b);

// The hive files.
enum class Hive { currentUser, localMachine, users };

// A tree read from its text form.
struct SParsedHive {
    // Null when the text is no valid hive; `problem` then says why.
    std::unique_ptr<Key> root;
    std::string problem;
    // Keys deeper than maximumKeyDepth, left out of the tree.
    size_t skippedKeys = 0;
};

// Text form of a tree, and back.
std::string serializeHive(const Key& root);
SParsedHive parseHive(const std::string& text);

// The registry folder: $KORVO_REGISTRY_DIR, else
// ${XDG_CONFIG_HOME:-$HOME/.config}/korvo/registry. Read on every access.
std::string registryFolder();

// What an access does with the tree it was given.
enum class Outcome { unchanged, changed };

// Runs `operation` on the hive's current tree and returns its code. When it
// reports a change the hive is written back before the call returns; a
// failed write gives the write's error (the change is lost and the tree is
// read again next time). A corrupt hive is set aside and gives ERROR_BADDB
// without running the operation; the next access starts an empty hive.
DWORD accessHive(Hive hive, const std::function<DWORD(Key& root, Outcome& outcome)>& operation);

}
