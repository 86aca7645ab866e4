// The layer states a layer makes for one control: the base keeps the layer,
// the control's size and its text source and draws nothing; the text state
// draws the source's text with the layer's font, colours, halo and shadow;
// the animation state plays a picture or animation in the layer's content
// rectangle, stretched by the scale margins or placed by the alignment.
// A state keeps its layer and its text source, not the control's window,
// which outlives it. GUI thread only.
//
//   control (0, 0)
//   +--------------------------------+
//   |   content margins (resolved)   |
//   |   +------------------------+   |
//   |   |   content rectangle    |   |
//   |   +------------------------+   |
//   +--------------------------------+
#pragma once

#include "korvo/Geometry.h"
#include "korvo/Object.h"
#include "korvo/P.h"
#include "korvo/Timer.h"
#include "korvo/gui/draw/Draw.h"
#include "korvo/gui/image/Animation.h"
#include "korvo/gui/skinned/Layer.h"
#include "korvo/gui/skinned/LayerState.h"
#include "korvo/gui/widgets/CTextTools.h"
#include "korvo/gui/window/Window.h"

namespace korvo::gui::skin {

class CLayerState : public CObject, public virtual ILayerState {
public:
    CLayerState(const P<CLayer>& layer, IWindow& window, const P<ITextSource>& textSource, CSize size);

    P<ILayer> getLayer() const override;
    void setSize(CSize size) override;
    CSize getSize() const override;
    void paint(IDraw& draw) override;

protected:
    // The control's size less the layer's content margins resolved for it.
    CRect getContentRect() const;

    IWindow& m_window;
    P<ITextSource> m_textSource;

private:
    P<CLayer> m_layer;
    CSize m_size;
};

class CTextLayerState : public CLayerState {
public:
    CTextLayerState(const P<CTextLayer>& layer, IWindow& window, const P<ITextSource>& textSource, CSize size);

    // Shadow first, then the halo, then the text, clipped to the content
    // rectangle at the layer's opacity.
    void paint(IDraw& draw) override;

private:
    void paintSingleLine(IDraw& draw, const CRect& content, const String& text, ITextStyles* styles);
    void paintLines(IDraw& draw, const CRect& content, const String& text, ITextStyles* styles);
    // The line at the point with the halo around it when the layer has one.
    void drawWithHalo(CTextTools& tools, IDraw& draw, ITextStyles* styles, CPoint point, const String& line);
    // The shadow's copy of the line at the point, thickened by the halo.
    void drawShadow(CTextTools& tools, IDraw& draw, ITextStyles* styles, CPoint point, const String& line);

    P<CTextLayer> m_textLayer;
};

class CAnimationLayerState : public CLayerState {
public:
    // The animation is the layer's picture for the control; a timer runs
    // while a next frame is due.
    CAnimationLayerState(const P<CAnimationLayer>& layer, IWindow& window, const P<ITextSource>& textSource,
                         CSize size, const P<IAnimation>& animation);
    ~CAnimationLayerState() override;
    CAnimationLayerState(const CAnimationLayerState&) = delete;
    CAnimationLayerState& operator=(const CAnimationLayerState&) = delete;

    // The current frame, unscaled when it fits the content rectangle
    // exactly or scaling is off, else stretched by the scale margins.
    void paint(IDraw& draw) override;
    // True once the animation has no further frame.
    bool isEnded() const { return m_ended; }

private:
    // Arms the timer with the time to the next frame; ends without one.
    void scheduleNextFrame();
    void onFrameTimer(IBase* sender);

    P<CAnimationLayer> m_animationLayer;
    P<IAnimationState> m_playback;
    P<ITimer> m_timer;
    bool m_ended = false;
};

}
