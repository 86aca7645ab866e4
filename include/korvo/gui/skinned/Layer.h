// Layer definitions: the pictures and texts a skin stacks, each with its
// order among the layers of its skin element, content margins and opacity.
// Each measures what it needs for a control and makes the layer states
// (LayerStates.h) that draw it for one control. Filled by the package
// reader, read-only afterwards; GUI thread only.
#pragma once

#include "korvo/Color.h"
#include "korvo/Object.h"
#include "korvo/P.h"
#include "korvo/String.h"
#include "korvo/gui/draw/Font.h"
#include "korvo/gui/draw/TextStyles.h"
#include "korvo/gui/image/AnimationCache.h"
#include "korvo/gui/layout/LayoutSize.h"
#include "korvo/gui/skinned/Margins.h"
#include "korvo/gui/window/Window.h"

#include <cstdint>

namespace korvo::gui::skin {

class ILayerState;
class ITextSource;

class ILayer : public virtual IBase {
public:
    virtual int32_t getOrder() const = 0;
    // The size the layer needs for one control. The text source may be null
    // (no text); the limit, when given, bounds the width of a multi-line
    // text. The flag is passed through and read by no layer kind.
    virtual SLayoutSize getContentSize(IWindow& window, ITextSource* textSource, const SLayoutSize* limit,
                                       bool flag) = 0;
    // A new runtime state that draws the layer for one control of the size.
    virtual P<ILayerState> createState(IWindow& window, ITextSource* textSource, CSize size) = 0;
};

class ITextLayer : public virtual ILayer {
public:
    // The text on one line (see CTextLayer::measureText).
    virtual CSize measureText(const IWindow& window, const String& text, ITextStyles* styles, IFont* font,
                              bool useLayerFont, int32_t extentFlags) = 0;
};

class CLayer : public CObject, public virtual ILayer {
public:
    explicit CLayer(int32_t order) : m_order(order) {}

    int32_t getOrder() const override { return m_order; }

    SFactorMargins contentMargins;
    double opacity = 1.0;
    double horizontalAlignment = 0.0;
    double verticalAlignment = 0.0;

private:
    int32_t m_order;
};

// A picture or animation: named by URI and loaded with the package, or
// named by a property of the control and fetched through the package's
// animation cache when a control needs it.
class CAnimationLayer : public CLayer {
public:
    static constexpr int32_t sizeNotSet = -1;

    explicit CAnimationLayer(int32_t order) : CLayer(order) {}

    // The layer's picture, else the one the control's property names; null
    // when neither gives one. A picture that cannot load raises the
    // loader's error.
    P<IAnimation> getAnimation(IWindow& window) const;
    // The picture's size plus the pixel content margins, replaced per axis
    // by a set minimum size; a control without a picture measures 0 x 0
    // plus the margins.
    SLayoutSize getContentSize(IWindow& window, ITextSource* textSource, const SLayoutSize* limit,
                               bool flag) override;
    P<ILayerState> createState(IWindow& window, ITextSource* textSource, CSize size) override;

    P<IAnimation> picture;
    String propertyName = String::emptyUTF8();
    P<CAnimationCache> animationCache;
    SMargins scaleMargins;
    bool scaled = true;
    int32_t minimumWidth = sizeNotSet;
    int32_t minimumHeight = sizeNotSet;
};

class CTextLayer : public CLayer, public virtual ITextLayer {
public:
    explicit CTextLayer(int32_t order) : CLayer(order) {}

    // The source's text with the pixel content margins around it: one line
    // as measureText gives it, or, for a multi-line layer given a limit,
    // the height of the lines that fit the limit's width (less the
    // effective content margins and the halo's and shadow's room) with
    // width 0 and the limit's first flag as the height's flag.
    SLayoutSize getContentSize(IWindow& window, ITextSource* textSource, const SLayoutSize* limit,
                               bool flag) override;
    P<ILayerState> createState(IWindow& window, ITextSource* textSource, CSize size) override;
    // The text on one line in the given font (the layer's when
    // useLayerFont). Without styles it is the window's text extent with
    // the halo's and the shadow's room; with styles it is the sum of the
    // runs' widths, each in the run's font (else the given one, the
    // window's, its default one), by the largest ascent plus the largest
    // descent and external leading, without that room. A call made while a
    // measurement of this layer runs gets the bare extent.
    CSize measureText(const IWindow& window, const String& text, ITextStyles* styles, IFont* font, bool useLayerFont,
                      int32_t extentFlags) override;

    // The height of the text broken into lines that fit the width less the
    // halo's and the shadow's room, with that room added.
    int32_t measureLines(IWindow& window, const String& text, ITextStyles* styles, int32_t width);

    P<IFont> font;
    CColor textColor;
    bool halo = false;
    CColor haloColor;
    int32_t shadowXOffset = 0;
    int32_t shadowYOffset = 0;
    CColor shadowColor;
    bool multiLine = false;
    double lineSpacing = 1.0;

private:
    CSize measureRuns(const IWindow& window, const String& text, ITextStyles& styles, IFont* givenFont,
                      int32_t extentFlags);

    bool m_busy = false;
};

}
