/*
 * Plays an animation inside a skin layer. The timer is started for one frame at a time: its
 * callback advances the playback, starts the timer again for the next delay and asks the window to
 * redraw the content area, where paint draws the current frame. Playback ends when advance fails
 * or no positive delay is left, and the timer then stays idle.
 */
#include "korvo/Callbacks.h"
#include "korvo/gui/image/ImagePainter.h"
#include "korvo/gui/skinned/LayerStates.h"

#include <cstdint>
#include <limits>

namespace korvo::gui::skin {

namespace {

// Cuts towards zero, so 2.7 gives 2 and -2.7 gives -2.
int32_t truncated(double value)
{
    return static_cast<int32_t>(value);
}

// A timer interval for a delay in milliseconds; longer delays wait as long
// as a timer can.
int32_t timerInterval(int64_t milliseconds)
{
    return static_cast<int32_t>(std::min<int64_t>(milliseconds, std::numeric_limits<int32_t>::max()));
}

}

CAnimationLayerState::CAnimationLayerState(const P<CAnimationLayer>& layer, IWindow& window,
                                           const P<ITextSource>& textSource, CSize size,
                                           const P<IAnimation>& animation)
    : CLayerState(layer, window, textSource, size)
    , m_animationLayer(layer)
    , m_playback(animation->createState())
{
    scheduleNextFrame();
}

CAnimationLayerState::~CAnimationLayerState()
{
    if (m_timer) {
        // The callback refers to this object, so it must not stay registered once the object is
        // gone.
        m_timer->stop();
        removeCallback(m_timer->getCallbacks(), this, &CAnimationLayerState::onFrameTimer);
    }
}

void CAnimationLayerState::scheduleNextFrame()
{
    const int64_t delay = m_playback->getTimeToNextFrame();
    if (delay <= 0) {
        m_ended = true;
        return;
    }
    if (!m_timer) {
        m_timer = createTimer();
        addCallback(m_timer->getCallbacks(), makeMethodCallback(this, &CAnimationLayerState::onFrameTimer));
    }
    m_timer->setInterval(timerInterval(delay));
    m_timer->startOnce();
}

void CAnimationLayerState::onFrameTimer(IBase*)
{
    if (!m_playback->advance()) {
        m_ended = true;
        return;
    }
    if (!m_ended)
        scheduleNextFrame();
    // Also reached when scheduleNextFrame has just ended the playback, so the last frame still
    // gets drawn.
    const CRect content = getContentRect();
    m_window.redraw(&content, false);
}

void CAnimationLayerState::paint(IDraw& draw)
{
    const CAnimationLayer& layer = *m_animationLayer;
    const CRect content = getContentRect();
    draw.setOpacity(layer.opacity);
    try {
        const CSize frame = m_playback->getAnimation()->getSize();
        if ((frame.width == content.width && frame.height == content.height) || !layer.scaled) {
            // With alignment 0.5 and content width 100, a frame 40 wide starts 30 to the right and
            // one 140 wide starts 20 to the left.
            const CPoint corner{content.x + truncated(layer.horizontalAlignment * (content.width - frame.width)),
                                content.y + truncated(layer.verticalAlignment * (content.height - frame.height))};
            m_playback->draw(&draw, corner, nullptr);
        } else if (const P<IImage> image = m_playback->getImage()) {
            const SMargins& scale = layer.scaleMargins;
            CImagePainter().paintBordered(draw, content, *image,
                                          SInsets{scale.left, scale.top, scale.right, scale.bottom});
        }
    } catch (...) {
        // The opacity is put back on both ways out, or later drawing on `draw` would inherit it.
        draw.setOpacity(1.0);
        throw;
    }
    draw.setOpacity(1.0);
}

}
