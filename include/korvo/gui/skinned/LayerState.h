// The runtime side of layers: a layer state draws one layer for one control
// of a known size; a text source gives the text layers the control's text.
// A layer manager makes the states and owns them; a state keeps its layer
// and its text source, but not the control's window. GUI thread only.
#pragma once

#include "korvo/Geometry.h"
#include "korvo/IBase.h"
#include "korvo/Object.h"
#include "korvo/P.h"
#include "korvo/PFrail.h"
#include "korvo/String.h"
#include "korvo/gui/draw/Draw.h"
#include "korvo/gui/draw/TextStyles.h"
#include "korvo/gui/skinned/Layer.h"
#include "korvo/gui/widgets/TabView.h"
#include "korvo/gui/window/Window.h"

namespace korvo::gui::skin {

class ITextSource : public virtual IBase {
public:
    // The localized text of the key (with the default text), else the
    // source's own text; styles, when given, receives that text's styles
    // (null when it has none).
    virtual String getText(const String& key, const String& defaultText, P<ITextStyles>* styles) = 0;
};

class ILayerState : public virtual IBase {
public:
    virtual P<ILayer> getLayer() const = 0;
    virtual void setSize(CSize size) = 0;
    virtual CSize getSize() const = 0;
    // Draws the layer; the drawing's origin is the control's corner.
    virtual void paint(IDraw& draw) = 0;
};

// The text of a control's window.
class CWindowTextSource : public CObject, public virtual ITextSource {
public:
    explicit CWindowTextSource(const PFrail<IWindow>& window);

    String getText(const String& key, const String& defaultText, P<ITextStyles>* styles) override;

private:
    PFrail<IWindow> m_window;
};

// The text of one tab of a tab view; it has no styles.
class CTabTextSource : public CObject, public virtual ITextSource {
public:
    explicit CTabTextSource(const P<ITabViewPage>& page);

    String getText(const String& key, const String& defaultText, P<ITextStyles>* styles) override;

private:
    P<ITabViewPage> m_page;
};

}
