/*
 * Titles the message window and registers the listener for its messages.
 */
#include "lumivex/shell/GlobalMessageWindow.h"

namespace lvx {

CGlobalMessageWindow::CGlobalMessageWindow(const korvo::String& windowTitle, IMessageListener* listener)
{
    setTitle(windowTitle);
    listeners.addKept(listener);
}

}
