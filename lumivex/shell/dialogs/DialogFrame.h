// What the application's dialogs share: the dialog frame built by name from
// the skin's GUI descriptions and the wiring of its buttons to the dialog's
// methods. GUI thread only.
#pragma once

#include "korvo/Callbacks.h"
#include "korvo/Cast.h"
#include "korvo/P.h"
#include "korvo/String.h"
#include "korvo/gui/builder/GUIBuilder.h"
#include "korvo/gui/widgets/Button.h"
#include "korvo/gui/window/ModalFrameWindow.h"

#include <vector>

namespace lvx {

// Builds the component with the builder and the argument "iconURI" set to
// the icon, without a parent.
korvo::P<korvo::gui::IWindow> buildWithIcon(korvo::gui::IGUIBuilder& builder, korvo::IURI* iconURI,
                                            const korvo::String& componentId);

// Builds the component as buildWithIcon does; a built window that is no
// modal frame throws CCastError. The parent (may be null) becomes the
// frame's owner.
korvo::P<korvo::gui::IModalFrameWindow> buildDialogFrame(korvo::gui::IGUIBuilder& builder, korvo::IURI* iconURI,
                                                         const korvo::String& componentId,
                                                         korvo::gui::IWindow* parent);
// The same with the application's GUI builder and the program's icon.
korvo::P<korvo::gui::IModalFrameWindow> buildDialogFrame(const korvo::String& componentId,
                                                         korvo::gui::IWindow* parent);

// Sizes the frame to its content with the width kept (0: free) and the
// height free, centres it on its owner and runs it; true unless it ended
// with 0.
bool runDialogFrame(korvo::gui::IModalFrameWindow& frame, int32_t fixedWidth);

// Puts windows the dialog made after the builder (which made the frame's
// focus sequence) into that sequence before the child `beforeID`, in their
// order, as stops of the Tab walk; at its end when that child is missing.
void joinFocusSequence(korvo::gui::IWindow& frame, const std::vector<korvo::gui::IWindow*>& windows,
                       const char* beforeID);

template <class TDialog>
void connectDialogButton(korvo::gui::IWindow& frame, const char* id, TDialog* dialog,
                         void (TDialog::*method)(korvo::IBase*))
{
    korvo::gui::connectButtonByID(&frame, korvo::String::fromLatin1(id), korvo::makeMethodCallback(dialog, method));
}

// Undoes connectDialogButton; nothing when the button is gone.
template <class TDialog>
void disconnectDialogButton(korvo::gui::IWindow& frame, const char* id, TDialog* dialog,
                            void (TDialog::*method)(korvo::IBase*))
{
    const korvo::P<korvo::gui::IWindow> window = frame.findChildByID(korvo::String::fromLatin1(id), true);
    if (auto* button = korvo::cast<korvo::gui::IButton>(window.get()))
        korvo::removeCallback(button->getCallbacks(), dialog, korvo::CCallbackMethod(method));
}

}
