// Item-ID lists built from raw item data, for tests of the shell namespace.
#pragma once

#include "winapi/shell32.h"

#include <cstring>
#include <initializer_list>
#include <string>

namespace testsupport {

// A task-memory list of items with the given data; item sizes follow the
// data, so odd sizes make later items start at odd addresses.
inline ITEMIDLIST* makeList(std::initializer_list<std::string> items)
{
    std::string run;
    for (const std::string& data : items) {
        const auto size = static_cast<USHORT>(data.size() + 2);
        run.append(reinterpret_cast<const char*>(&size), 2);
        run += data;
    }
    run.append(2, '\0');
    auto* list = static_cast<ITEMIDLIST*>(CoTaskMemAlloc(run.size()));
    std::memcpy(list, run.data(), run.size());
    return list;
}

}
