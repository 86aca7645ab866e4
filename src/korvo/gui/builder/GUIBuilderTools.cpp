/*
 * Helpers for windows and groups that are already built: one attaches a callback to a button found
 * by its ID, the other shows or hides the windows of a group.
 */
#include "korvo/gui/builder/GUIBuilder.h"

#include "korvo/Cast.h"
#include "korvo/gui/widgets/Button.h"

namespace korvo::gui {

bool connectButtonByID(IWindow* window, const String& id, const CCallbackRecord& callback)
{
    const P<IWindow> found = window->findChildByID(id, true);
    IButton* const button = found ? cast<IButton>(found.get()) : nullptr;
    // Covers both an unknown ID and a window that is not a button.
    if (!button)
        return false;
    addCallback(button->getCallbacks(), callback);
    return true;
}

void setGroupVisible(ILayoutGroup* group, bool visible)
{
    for (int32_t index = group->getItemCount() - 1; index >= 0; --index) {
        const P<ILayoutItem> item = group->getItem(index);
        // Nested groups are followed to any depth; the two casts are tested independently, so an
        // item that is both gets both treatments.
        if (ILayoutGroup* const itemGroup = cast<ILayoutGroup>(item.get()))
            setGroupVisible(itemGroup, visible);
        if (IWindow* const window = cast<IWindow>(item.get()))
            window->setVisible(visible);
    }
}

}
