// Button and image button cores for the fake window system. Like a real
// core, a button core copies the front's listeners when it is made, keeps
// its list in step with the front's registrations ("<name>
// addButtonListener") and, on a press by the "user" (press), calls its
// listeners newest first and then the front's callbacks. The image button
// core also takes the front's image and logs setImage.
#pragma once

#include "korvo/Callbacks.h"
#include "korvo/FrailArray.h"
#include "korvo/gui/widgets/Button.h"
#include "korvo/gui/widgets/ImageButton.h"
#include "support/gui/RecordingCoreWindow.h"

#include <string>
#include <utility>

namespace testsupport {

class CRecordingButtonCore : public CRecordingCoreWindow, public virtual korvo::gui::ICoreButton {
public:
    CRecordingButtonCore(korvo::gui::IButton* window, const korvo::IValueList* properties,
                         korvo::gui::IWindowSystem* madeBy, std::string systemName, korvo::P<CCallLog> callLog)
        : CRecordingCoreWindow(window, properties, madeBy, std::move(systemName), std::move(callLog))
        , button(window)
    {
        buttonListeners.addAll(window->getButtonListeners());
    }

    // The front, not owned.
    korvo::gui::IButton* const button;
    korvo::TFrailArray<korvo::gui::IButtonListener> buttonListeners;

    // The user presses the button.
    void press() override
    {
        record("press");
        const korvo::P<korvo::gui::IButton> pressed(button);
        buttonListeners.notifyNewestFirst(
            [&](korvo::gui::IButtonListener* listener) { listener->buttonPressed(pressed.get()); });
        korvo::callCallbacks(pressed->getCallbacks(), pressed.get());
    }

    // ICoreButton
    void addKeptButtonListener(korvo::gui::IButtonListener* listener) override
    {
        record("addKeptButtonListener");
        buttonListeners.addKept(listener);
    }
    void addButtonListener(korvo::gui::IButtonListener* listener) override
    {
        record("addButtonListener");
        buttonListeners.add(listener);
    }
    bool removeButtonListener(korvo::gui::IButtonListener* listener) override
    {
        record("removeButtonListener");
        return buttonListeners.remove(listener);
    }
};

class CRecordingImageButtonCore : public CRecordingButtonCore, public virtual korvo::gui::ICoreImageButton {
public:
    CRecordingImageButtonCore(korvo::gui::IImageButton* window, const korvo::IValueList* properties,
                              korvo::gui::IWindowSystem* madeBy, std::string systemName, korvo::P<CCallLog> callLog)
        : CRecordingButtonCore(window, properties, madeBy, std::move(systemName), std::move(callLog))
        , image(window->getImage())
    {
    }

    // The picture it draws.
    korvo::P<korvo::gui::IImage> image;

    // ICoreImageButton
    void setImage(korvo::gui::IImage* newImage) override
    {
        record("setImage " + recording::presence(newImage));
        image = newImage;
    }
};

}
