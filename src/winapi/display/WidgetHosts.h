// The widget hosts of the built-in classes, one per class.
#pragma once

#include "winapi/display/WidgetHost.h"

namespace winapi::display {

// "BUTTON": push buttons, check boxes and radio buttons (ButtonWidgets.cpp).
const WidgetHost& buttonWidgetHost();
// "COMBOBOX": drop-down lists (ComboBoxWidgets.cpp).
const WidgetHost& comboBoxWidgetHost();
// "EDIT": one-line entries and multi-line text views (EditWidgets.cpp).
const WidgetHost& editWidgetHost();
// "SysListView32": report-view list views (ListViewWidgets.cpp).
const WidgetHost& listViewWidgetHost();

}
