/*
 * Fills a window table with the built-in control classes by handing it to each control's own add
 * function in turn, so that one call registers them all.
 */
#include "winapi/windowing/ControlClasses.h"

#include "winapi/windowing/controls/Buttons.h"
#include "winapi/windowing/controls/ComboBoxes.h"
#include "winapi/windowing/controls/Edits.h"
#include "winapi/windowing/controls/ListViews.h"
#include "winapi/windowing/controls/ProgressControl.h"
#include "winapi/windowing/controls/StaticControl.h"
#include "winapi/windowing/controls/TabControl.h"
#include "winapi/windowing/controls/ToolTips.h"
#include "winapi/windowing/controls/TrackbarControl.h"

namespace winapi {

// A further control class needs its own call here to become part of this set.
void addControlClasses(WindowTable& table)
{
    addToolTipClass(table);
    addButtonClass(table);
    addTrackbarClass(table);
    addTabControlClass(table);
    addComboBoxClass(table);
    addListViewClass(table);
    addStaticClass(table);
    addProgressClass(table);
    addEditClass(table);
}

}
