// The main window's menu bar as data: which commands each top-level menu
// lists, in order, for a set of feature switches and offers, and the text
// of each command. The main window builds its menus from it.
#pragma once

#include <cstdint>
#include <vector>

namespace lvx {

// Stands for a separator in a menu's entries.
constexpr int32_t menuSeparator = -1;

struct SMenuConditions {
    // The feature switches 0 to 11, bit n for switch n.
    uint32_t features = 0;
    bool hasInfoChannels = false;
    int32_t updateType = 0;
    int32_t upgradeType = 0;

    bool has(uint32_t feature) const { return (features >> feature) & 1u; }
};

struct SMenuLayout {
    const char* titleKey;
    const char* defaultTitle;
    // Command ids and separators.
    std::vector<int32_t> entries;
};

std::vector<SMenuLayout> menuBarLayout(const SMenuConditions& conditions);

struct SCommandText {
    const char* key;
    const char* defaultText;
};

// The label of a command (MainWindowCommands.h) with a fixed text; key and
// default null for the others (commandNewsChannels, commandUpgrade) and for
// commands without a menu item.
SCommandText commandText(int32_t id);

}
