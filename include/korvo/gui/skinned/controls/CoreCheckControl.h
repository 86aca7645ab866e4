// The common part of the skinned check box and select field: a two-valued
// control that shows one of eight states of its kind skin and turns a
// left-button release into a change of its front's value; Space does the
// same while it has the focus. It takes the focus and shows it with a
// dotted frame inside its edge.
//
//   state        checked  unchecked
//   normal          0         4
//   hover           1         5
//   disabled        2         6
//   held down       7         3      ("unchecking" / "checking")
//
// The front owns the core and keeps the value; the core shows the value the
// front last passed down. A kind supplies the cast to its skin interface
// and what a release does; the constructor of a kind ends with start().
// GUI thread only.
#pragma once

#include "korvo/P.h"
#include "korvo/gui/skinned/CoreWindow.h"

#include <cstdint>

namespace korvo::gui::skin {

enum ECheckState : int32_t {
    checkStateCheckedNormal = 0,
    checkStateCheckedHover = 1,
    checkStateCheckedDisabled = 2,
    checkStateChecking = 3,
    checkStateUncheckedNormal = 4,
    checkStateUncheckedHover = 5,
    checkStateUncheckedDisabled = 6,
    checkStateUnchecking = 7,
};

inline constexpr int32_t checkStateCount = 8;

// The state a check control shows for its flags.
int32_t chooseCheckState(bool checked, bool enabled, bool pressed, bool hover);

class CCoreCheckControl : public CCoreWindow {
public:
    // How the control draws its box without a skin: a square (check box),
    // or a circle whose pen turns red while pressed (select field).
    enum class EBoxShape { square, round };

    ~CCoreCheckControl() override;
    CCoreCheckControl(const CCoreCheckControl&) = delete;
    CCoreCheckControl& operator=(const CCoreCheckControl&) = delete;

    uint32_t computeEventFlags() const override;
    bool showsFocusFrame() const override { return true; }
    void paintWithoutSkin(IDraw* draw) override;
    void setEnabled(bool enabled) override;
    SLayoutSize computeDefaultSizeLimit(int32_t type) override;
    void loadSkinLayers() override;
    void showState(bool redraw) override;
    // Stores the text and redraws the whole control.
    void setText(const String& text) override;
    void keyEvent(IKeyEvent* event) override;
    void mouseButton(IMouseButtonEvent* event) override;
    void mouseCrossed(IMouseCrossEvent* event) override;

    int32_t getState() const { return m_state; }

protected:
    CCoreCheckControl(IWindow* front, bool checked, const char* defaultSkinID, EBoxShape shape);

    // The last part of a kind's construction: shows the first state, looks
    // the skin up and tells the host the event flags.
    void start();
    // The value the front passed down.
    void setCheckedFlag(bool checked);
    bool getCheckedFlag() const { return m_checked; }

    // The control's skin as this kind's skin; null for another kind.
    virtual P<IStateSkin> castKindSkin(ISkin* skin) const = 0;
    // A left-button release over the enabled control, or Space while it has
    // the focus: asks the front for the new value.
    virtual void released() = 0;

private:
    void chooseState();

    int32_t m_state = -1;
    bool m_checked;
    bool m_hover = false;
    bool m_pressed = false;
    P<IStateSkin> m_kindSkin;
    const EBoxShape m_shape;
};

}
