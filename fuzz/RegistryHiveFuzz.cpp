// Registry hives from text: parse the input as a hive file. A text that
// parses gives a tree that keeps the hive's rules (sub-keys in name order
// without doubles, value names without doubles, no key deeper than the
// limit); its serialized form parses to the same tree, which serializes to
// the same text again. A text that does not parse gives no tree and a reason.
#include "FuzzCheck.h"
#include "winapi/registry/RegistryHive.h"

#include <cstdint>
#include <string>
#include <vector>

namespace {

using winapi::registry::compareNames;
using winapi::registry::Key;
using winapi::registry::maximumKeyDepth;
using winapi::registry::parseHive;
using winapi::registry::serializeHive;
using winapi::registry::SParsedHive;
using winapi::registry::Value;

struct SPlacedKey {
    const Key* key;
    size_t depth;
};

void checkKeyRules(const Key& key, size_t depth)
{
    FUZZ_CHECK(depth <= maximumKeyDepth);
    for (size_t i = 0; i < key.subKeys.size(); ++i) {
        const std::u16string& name = key.subKeys[i]->name;
        FUZZ_CHECK(!name.empty() && name.find(u'\\') == std::u16string::npos);
        if (i > 0)
            FUZZ_CHECK(compareNames(key.subKeys[i - 1]->name, name) < 0);
    }
    for (size_t i = 0; i < key.values.size(); ++i) {
        for (size_t j = 0; j < i; ++j)
            FUZZ_CHECK(compareNames(key.values[j].name, key.values[i].name) != 0);
    }
}

// Walks the tree with a list of its own: a hive may nest deeper than the stack.
void checkTreeRules(const Key& root)
{
    std::vector<SPlacedKey> pending = {{&root, 0}};
    while (!pending.empty()) {
        const SPlacedKey next = pending.back();
        pending.pop_back();
        checkKeyRules(*next.key, next.depth);
        for (const auto& subKey : next.key->subKeys)
            pending.push_back({subKey.get(), next.depth + 1});
    }
}

bool sameValue(const Value& a, const Value& b)
{
    return a.name == b.name && a.type == b.type && a.data == b.data;
}

bool sameKey(const Key& a, const Key& b)
{
    if (a.name != b.name || a.lastWrite != b.lastWrite || a.values.size() != b.values.size()
        || a.subKeys.size() != b.subKeys.size())
        return false;
    for (size_t i = 0; i < a.values.size(); ++i) {
        if (!sameValue(a.values[i], b.values[i]))
            return false;
    }
    return true;
}

void checkSameTree(const Key& first, const Key& second)
{
    std::vector<std::pair<const Key*, const Key*>> pending = {{&first, &second}};
    while (!pending.empty()) {
        const auto [a, b] = pending.back();
        pending.pop_back();
        FUZZ_CHECK(sameKey(*a, *b));
        for (size_t i = 0; i < a->subKeys.size(); ++i)
            pending.emplace_back(a->subKeys[i].get(), b->subKeys[i].get());
    }
}

}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    const SParsedHive parsed = parseHive(text);
    if (!parsed.root) {
        FUZZ_CHECK(!parsed.problem.empty());
        return 0;
    }
    FUZZ_CHECK(parsed.problem.empty());
    checkTreeRules(*parsed.root);

    const std::string serialized = serializeHive(*parsed.root);
    const SParsedHive again = parseHive(serialized);
    FUZZ_CHECK(again.root != nullptr);
    FUZZ_CHECK(again.skippedKeys == 0);
    checkSameTree(*parsed.root, *again.root);
    FUZZ_CHECK(serializeHive(*again.root) == serialized);
    return 0;
}
