#include "korvo/gui/window/MessageBox.h"

#include "korvo/Errors.h"
#include "korvo/StringLocalizer.h"

namespace korvo::gui {

P<IMessageBoxFactory> messageBoxFactory;

int32_t showMessageBox(IWindow* owner, const String& title, const String& text, int32_t iconKind, int32_t buttonSet)
{
    // A copy, so the package's stop cannot free the factory under the box.
    P<IMessageBoxFactory> factory = messageBoxFactory;
    if (!factory)
        throw CError(localize(String::fromLatin1Literal("korvo.gui.messageBoxFactoryMissing"),
                              String::fromLatin1Literal("Message boxes are not available.")));
    return factory->showMessageBox(owner, title, text, iconKind, buttonSet);
}

}
