// Layer definitions: the pictures and texts a skin stacks, each with its
// order among the layers of its skin element, content margins and opacity.
// Filled by the package reader, read-only afterwards; GUI thread only.
#pragma once

#include "korvo/Color.h"
#include "korvo/Object.h"
#include "korvo/P.h"
#include "korvo/String.h"
#include "korvo/gui/AnimationCache.h"
#include "korvo/gui/Font.h"
#include "korvo/gui/LayoutSize.h"
#include "korvo/gui/Window.h"
#include "korvo/gui/skinned/Margins.h"

#include <cstdint>

namespace korvo::gui::skin {

class ILayer : public virtual IBase {
public:
    virtual int32_t getOrder() const = 0;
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
    SLayoutSize getContentSize(IWindow& window) const;

    P<IAnimation> picture;
    String propertyName = String::emptyUTF8();
    P<CAnimationCache> animationCache;
    SMargins scaleMargins;
    bool scaled = true;
    int32_t minimumWidth = sizeNotSet;
    int32_t minimumHeight = sizeNotSet;
};

class CTextLayer : public CLayer {
public:
    explicit CTextLayer(int32_t order) : CLayer(order) {}

    // The text on one line in the given font (the layer's when
    // useLayerFont), with the halo's and the shadow's room. A call made
    // while a measurement of this layer runs gets the bare extent.
    CSize measureText(const IWindow& window, const String& text, IFont* font, bool useLayerFont,
                      int32_t extentFlags);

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
    bool m_busy = false;
};

}
