// The skinned slider: a windowless core drawn from the five parts of a
// slider-bar skin (background, fillers up to the thumb, tick marks and the
// thumb). A press anywhere in the bar or a drag puts the thumb's centre
// under the pointer, clamped to the ends, and runs the front's callbacks.
// It takes the focus and shows it with a dotted frame inside its edge; the
// focused, enabled slider moves on its keys and runs the callbacks: Left
// and Up one step towards 0, Right and Down one step towards the maximum
// (a hundredth of it without a step size), Page Up and Page Down one tick
// mark distance (a tenth without one), Home and End to the ends.
// Without a skin object it draws a plain white bar with a line for the
// position. GUI thread only.
#pragma once

#include "korvo/Geometry.h"
#include "korvo/P.h"
#include "korvo/ValueList.h"
#include "korvo/gui/skinned/CoreWindow.h"
#include "korvo/gui/skinned/LayerManager.h"
#include "korvo/gui/skinned/Skin.h"
#include "korvo/gui/widgets/SliderBar.h"

#include <cstdint>

namespace korvo::gui::skin {

// The states of every slider part.
enum ESliderPartState : int32_t {
    sliderStateNormal = 0,
    sliderStateHover = 1,
    sliderStateDrag = 2,
    sliderStateDisabled = 3,
};

class CCoreSliderBar : public CCoreWindow, public virtual ICoreSliderBar {
public:
    explicit CCoreSliderBar(ISliderBar* front);
    ~CCoreSliderBar() override;
    CCoreSliderBar(const CCoreSliderBar&) = delete;
    CCoreSliderBar& operator=(const CCoreSliderBar&) = delete;

    // Laid out and redrawn at the next position, maximum, size or skin
    // change.
    void setOrientation(int32_t orientation) override;
    void setBarHeightFactor(double factor) override;
    void setSliderPosition(double position) override;
    double getSliderPosition() const override;
    void setMaxPosition(double maxPosition) override;
    // The distance of the arrow keys; the thumb never snaps to steps.
    void setStepSize(double stepSize) override;
    void setTickMarkDelta(double delta) override;

    uint32_t computeEventFlags() const override;
    bool showsFocusFrame() const override { return true; }
    void paintSkin(IDraw* draw) override;
    void paintWithoutSkin(IDraw* draw) override;
    void setEnabled(bool enabled) override;
    SLayoutSize computeDefaultSizeLimit(int32_t type) override;
    SLayoutSize computeSkinSizeLimit(int32_t type) override;
    void loadSkinLayers() override;
    void showState(bool redraw) override;
    void keyEvent(IKeyEvent* event) override;
    void mouseMoved(IMouseMoveEvent* event) override;
    void mouseButton(IMouseButtonEvent* event) override;
    void mouseCrossed(IMouseCrossEvent* event) override;
    // The drag replaces the base's: drag listeners are not called.
    void dragStarted(IMouseDragEvent* event) override;
    void dragMoved(IMouseDragEvent* event) override;
    void dragEnded(IMouseDragEvent* event, bool cancelled) override;
    void sizeChanged() override;

    int32_t getSliderState() const { return m_sliderState; }
    int32_t getControlState() const { return m_controlState; }
    CRect getSliderRect() const { return m_sliderRect; }
    int32_t getFillEnd() const { return m_fillEnd; }

protected:
    // The keys that move the enabled slider.
    bool ownsKey(int32_t key) const override;

private:
    // A part's layers with the size last given to them.
    struct SPart {
        explicit SPart(IWindow* window);
        void resize(CSize size);

        CLayerManager layers;
        CSize size;
    };

    bool isVertical() const { return m_orientation == sliderVertical; }
    CRect getSliderArea() const;
    CRect getTickMarkArea() const;
    void layoutSlider();
    void setPositionFromPoint(CPoint point);
    // Where one of the slider's keys moves the thumb.
    double positionAfterKey(int32_t key) const;
    void chooseStates();
    void showSliderState(bool redraw, int32_t from);
    void showControlState(bool redraw, int32_t from);
    bool switchPartState(const P<IButtonSkin>& partSkin, CLayerManager& layers, int32_t from, int32_t to);
    void findSliderBarSkin();
    void paintTickMarks(IDraw& draw);

    ISliderBar* m_front;
    int32_t m_controlState = -1;
    int32_t m_sliderState = -1;
    P<ISliderBarSkin> m_skin;
    SPart m_slider;
    SPart m_staticFiller;
    SPart m_scalingFiller;
    SPart m_tickMark;
    int32_t m_orientation;
    double m_position;
    double m_maxPosition;
    double m_stepSize;
    double m_tickMarkDelta;
    double m_barHeightFactor;
    bool m_dragging = false;
    bool m_hover = false;
    bool m_buttonDown = false;
    CPoint m_pointer;
    CRect m_sliderRect;
    int32_t m_fillEnd = 0;
};

// Registered under coreSliderBarFactoryKey.
class CCoreSliderBarFactory : public CObject, public virtual ICoreSliderBarFactory {
public:
    // The properties are not used.
    P<ICoreSliderBar> create(ISliderBar* front, const IValueList* properties) override;
};

}
