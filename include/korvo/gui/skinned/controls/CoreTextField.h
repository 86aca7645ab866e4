// The skinned core of a text field: one line of text for the user to read.
// With a field skin it shows all of the skin's layers while it is visible,
// and its text layers draw and measure the text; it has no states, so
// hovering, pressing and disabling change nothing in its look. Without a
// field skin (no skin, or a skin of another kind) it draws the text plainly
// in its text colour and font, placed by its alignment, and its sizes are
// the text's extent. GUI thread only.
#pragma once

#include "korvo/Object.h"
#include "korvo/P.h"
#include "korvo/gui/skinned/CoreWindow.h"
#include "korvo/gui/skinned/Skins.h"
#include "korvo/gui/widgets/TextField.h"

#include <cstdint>

namespace korvo::gui::skin {

class CCoreTextField : public CCoreWindow, public virtual ICoreTextField {
public:
    explicit CCoreTextField(ITextField* outerWindow);

    // Stores the alignment and invalidates the front; with a skin the text
    // layers place the text, so only the plain drawing moves it.
    void setTextAlignment(int32_t alignment) override;
    int32_t getTextAlignment() const override;

    // Stores the text and redraws the whole control.
    void setText(const String& text) override;
    void loadSkinLayers() override;
    // All layers of the field skin while visible, none while hidden.
    void showState(bool redraw) override;
    // A skin that is not a field skin draws and sizes like no skin.
    bool drawsWithSkin() const override { return m_fieldSkin != nullptr; }
    void paintWithoutSkin(IDraw* draw) override;
    // The text's extent in the control's font, measured by the host; no
    // maximum.
    SLayoutSize computeDefaultSizeLimit(int32_t type) override;

protected:
    // For a derived kind: its own default skin id.
    CCoreTextField(ITextField* outerWindow, const char* defaultSkinID);

    // Colour and font of the plain drawing.
    void preparePlainDrawing(IDraw& draw) const;

private:
    int32_t m_textAlignment;
    P<IFieldSkin> m_fieldSkin;
};

// Registered under coreTextFieldFactoryKey in the skinned window system.
class CCoreTextFieldFactory : public CObject, public virtual ICoreTextFieldFactory {
public:
    // The properties are not used: the core reads the front.
    P<ICoreTextField> create(ITextField* front, const IValueList* properties) override;
};

}
