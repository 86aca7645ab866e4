// The "COMBOBOX" system class (drop-down lists), shown as a GTK combo box
// (ComboBoxWidgets.cpp).
#pragma once

#include "winapi/user32.h"

#include <string>
#include <vector>

namespace winapi {

class WindowTable;

// Enters the class in a new window table.
void addComboBoxClass(WindowTable& table);

// What the widget shows: the entries and the selected index (-1: none).
// `itemsVersion` changes with every change of the entries.
struct ComboBoxContent {
    std::vector<std::u16string> items;
    int selected = -1;
    unsigned itemsVersion = 0;
};

ComboBoxContent comboBoxContentOf(HWND window);

// The user chose the entry at `index` in the widget: the selection moves
// there and the parent hears CBN_SELCHANGE.
void comboBoxChosen(HWND window, int index);

}
