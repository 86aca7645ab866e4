// The key and value tree of a hive and its case-blind name order.
#include "winapi/registry/RegistryHive.h"

#include "winapi/ole32.h"
#include "winapi/time/FileTimeValues.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace winapi::registry {

namespace {

// ---- Names ----

// Upper case of one UTF-16 unit for the scripts whose case is simple.
char16_t foldUnit(char16_t unit)
{
    if (unit >= u'a' && unit <= u'z')
        return static_cast<char16_t>(unit - 0x20);
    if (unit < 0xE0)
        return unit;
    if ((unit <= 0xFE && unit != 0xF7) || (unit >= 0x3B1 && unit <= 0x3C9 && unit != 0x3C2)
        || (unit >= 0x430 && unit <= 0x44F))
        return static_cast<char16_t>(unit - 0x20);
    if (unit == 0xFF)
        return 0x178;
    if (unit >= 0x450 && unit <= 0x45F)
        return static_cast<char16_t>(unit - 0x50);
    if (unit >= 0x100 && unit <= 0x17F && unit != 0x130 && unit != 0x131 && unit != 0x138 && unit != 0x149
        && unit != 0x17F) {
        // Latin Extended-A pairs upper and lower case as even and odd units,
        // except from U+0139 to U+0148 and U+0179 to U+017E, where they are odd and even.
        const bool oddUpper = (unit >= 0x139 && unit <= 0x148) || (unit >= 0x179 && unit <= 0x17E);
        const bool isLower = oddUpper ? (unit % 2 == 0) : (unit % 2 == 1);
        return isLower ? static_cast<char16_t>(unit - 1) : unit;
    }
    return unit;
}

// Where the sub-key of that name is, or would go to keep the order, and
// whether it is there.
template <class SubKeys>
auto placeOfSubKey(SubKeys& subKeys, std::u16string_view name)
{
    const auto place = std::lower_bound(subKeys.begin(), subKeys.end(), name,
                                        [](const std::unique_ptr<Key>& key, std::u16string_view wanted) {
                                            return compareNames(key->name, wanted) < 0;
                                        });
    return std::pair(place, place != subKeys.end() && compareNames((*place)->name, name) == 0);
}

auto placeOfValue(std::vector<Value>& values, std::u16string_view name)
{
    return std::find_if(values.begin(), values.end(),
                        [&](const Value& value) { return compareNames(value.name, name) == 0; });
}

}

// ---- Key ----

int compareNames(std::u16string_view a, std::u16string_view b)
{
    const size_t common = std::min(a.size(), b.size());
    for (size_t i = 0; i < common; ++i) {
        const char16_t x = foldUnit(a[i]);
        const char16_t y = foldUnit(b[i]);
        if (x != y)
            return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

Key::~Key()
{
    // Each key taken from the list has its sub-keys moved out before it goes,
    // so no destructor below this one finds anything to free.
    std::vector<std::unique_ptr<Key>> pending = std::move(subKeys);
    while (!pending.empty()) {
        const std::unique_ptr<Key> key = std::move(pending.back());
        pending.pop_back();
        std::move(key->subKeys.begin(), key->subKeys.end(), std::back_inserter(pending));
        key->subKeys.clear();
    }
}

Key* Key::findSubKey(std::u16string_view subKeyName) const
{
    const auto [found, present] = placeOfSubKey(subKeys, subKeyName);
    return present ? found->get() : nullptr;
}

Key& Key::obtainSubKey(std::u16string_view subKeyName, bool& created)
{
    const auto [found, present] = placeOfSubKey(subKeys, subKeyName);
    if (present) {
        created = false;
        return **found;
    }
    auto key = std::make_unique<Key>();
    key->name = std::u16string(subKeyName);
    created = true;
    return **subKeys.insert(found, std::move(key));
}

bool Key::removeSubKey(std::u16string_view subKeyName)
{
    const auto [found, present] = placeOfSubKey(subKeys, subKeyName);
    if (!present)
        return false;
    subKeys.erase(found);
    return true;
}

Value* Key::findValue(std::u16string_view valueName)
{
    const auto found = placeOfValue(values, valueName);
    return found != values.end() ? &*found : nullptr;
}

bool Key::removeValue(std::u16string_view valueName)
{
    const auto found = placeOfValue(values, valueName);
    if (found == values.end())
        return false;
    values.erase(found);
    return true;
}

void Key::touch()
{
    FILETIME now{};
    CoFileTimeNow(&now);
    lastWrite = fileTimeUnits(now);
}

}
