// The skinned core of a push button. Its states index the button skin's
// state and transition tables:
//
//   0 normal    enabled, mouse away
//   1 hover     enabled, mouse over the button
//   2 down      enabled, left button pressed on it
//   3 disabled  not enabled
//
// It always takes mouse buttons, enter/leave and the focus. A left release
// over the button clicks it when enabled: the listeners newest first, then
// the front's callbacks; so does Space or Enter going down while it has the
// focus, which it shows with a dotted frame inside its edge. Without a
// button skin it draws a plain framed button sized by its text. The front
// is not retained. GUI thread only.
#pragma once

#include "korvo/FrailArray.h"
#include "korvo/Object.h"
#include "korvo/gui/skinned/CoreWindow.h"
#include "korvo/gui/widgets/Button.h"

namespace korvo::gui::skin {

enum EButtonState : int32_t {
    buttonStateNormal = 0,
    buttonStateHover = 1,
    buttonStateDown = 2,
    buttonStateDisabled = 3,
};

class CCoreButton : public CCoreWindow, public virtual ICoreButton {
public:
    explicit CCoreButton(IButton* button);

    void addKeptButtonListener(IButtonListener* listener) override;
    void addButtonListener(IButtonListener* listener) override;
    bool removeButtonListener(IButtonListener* listener) override;
    void press() override;

    uint32_t computeEventFlags() const override;
    void paintWithoutSkin(IDraw* draw) override;
    void setEnabled(bool enabled) override;
    SLayoutSize computeDefaultSizeLimit(int32_t type) override;
    // A skin of another kind counts as none: the plain drawing and size.
    bool drawsWithSkin() const override { return m_buttonSkin != nullptr; }
    void loadSkinLayers() override;
    void showState(bool redraw) override;
    void setText(const String& text) override;
    void mouseButton(IMouseButtonEvent* event) override;
    void mouseCrossed(IMouseCrossEvent* event) override;
    void keyEvent(IKeyEvent* event) override;
    bool showsFocusFrame() const override { return true; }

    int32_t getCurrentState() const { return m_currentState; }

private:
    // What the mouse does with the button.
    enum EMouseState : int32_t {
        mouseAway = 0,
        mouseOver = 1,
        mousePressed = 2,
    };

    void moveToState(int32_t target);
    // Sets the mouse state and, while enabled, shows the matching state.
    void followMouse(int32_t mouseState);

    IButton* m_button;
    int32_t m_currentState = buttonStateNormal;
    int32_t m_mouseState = mouseAway;
    P<IButtonSkin> m_buttonSkin;
    TFrailArray<IButtonListener> m_buttonListeners;
};

class CCoreButtonFactory : public CObject, public virtual ICoreButtonFactory {
public:
    // The properties are not used.
    P<ICoreButton> create(IButton* front, const IValueList* properties) override;
};

}
