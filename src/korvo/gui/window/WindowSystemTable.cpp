/*
 * Maps names to window systems and keeps the default one, both in a global and in the table under
 * the name "default". initWindowSystems must run first: until then, and again after
 * releaseWindowSystems, every access through table() throws CError.
 */
#include "korvo/gui/window/WindowSystemTable.h"

#include "korvo/Errors.h"
#include "korvo/SimpleHashTable.h"
#include "korvo/StringLocalizer.h"

#include <utility>

namespace korvo::gui {

P<IWindowSystem> defaultWindowSystem;

namespace {

using CWindowSystemTable = TSimpleHashTable<String, P<IWindowSystem>>;

// Owned here: created by initWindowSystems and given up by releaseWindowSystems. Null means that
// no table exists.
CWindowSystemTable* windowSystemTable = nullptr;

CWindowSystemTable& table()
{
    if (!windowSystemTable)
        throw CError(localize(String::fromLatin1Literal("korvo.gui.windowSystemTableMissing"),
                              String::fromLatin1Literal("The window-system table does not exist.")));
    return *windowSystemTable;
}

String defaultName()
{
    return String::fromLatin1Literal("default");
}

}

void registerWindowSystem(IWindowSystem* windowSystem, const String& name)
{
    table().put(name, P<IWindowSystem>(windowSystem));
}

bool unregisterWindowSystem(const String& name)
{
    return table().remove(name);
}

P<IWindowSystem> getWindowSystem(const String& name)
{
    const P<IWindowSystem>* entry = findWindowSystemEntry(name);
    return entry ? *entry : nullptr;
}

// The result points into the table's own node, so it must not be used after the entry is removed
// or the table released. getWindowSystem returns a counted pointer instead.
const P<IWindowSystem>* findWindowSystemEntry(const String& name)
{
    const auto* node = table().findNode(name);
    return node ? &node->value : nullptr;
}

// Passing null clears the default and removes its entry from the table.
void setDefaultWindowSystem(IWindowSystem* windowSystem)
{
    // Swapped out first, so the old default never goes while still the default.
    const P<IWindowSystem> previous = std::exchange(defaultWindowSystem, P<IWindowSystem>(windowSystem));
    if (windowSystem)
        registerWindowSystem(windowSystem, defaultName());
    else
        unregisterWindowSystem(defaultName());
}

// A second call keeps the existing table and its entries.
void initWindowSystems()
{
    if (!windowSystemTable)
        windowSystemTable = new CWindowSystemTable(0.8, 2.0);
}

void releaseWindowSystems()
{
    // Detached first: a window system released here must not find a table
    // that is half gone.
    CWindowSystemTable* systems = std::exchange(windowSystemTable, nullptr);
    if (systems)
        systems->release();
}

}
