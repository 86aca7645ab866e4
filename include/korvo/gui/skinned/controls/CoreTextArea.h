// The skinned core of a text area: a skinned text field (CoreTextField.h)
// whose plain drawing wraps the text into lines from the top, and whose
// plain size is width 0 by the height of the text wrapped at the layout's
// width. GUI thread only.
#pragma once

#include "korvo/Object.h"
#include "korvo/P.h"
#include "korvo/gui/skinned/controls/CoreTextField.h"
#include "korvo/gui/widgets/TextField.h"

#include <cstdint>

namespace korvo::gui::skin {

class CCoreTextArea : public CCoreTextField, public virtual ICoreTextArea {
public:
    explicit CCoreTextArea(ITextArea* outerWindow);

    void paintWithoutSkin(IDraw* draw) override;
    // Width 0 and the wrapped height; the height is known when the layout's
    // width is. No maximum.
    SLayoutSize computeDefaultSizeLimit(int32_t type) override;
};

// Registered under coreTextAreaFactoryKey in the skinned window system.
class CCoreTextAreaFactory : public CObject, public virtual ICoreTextAreaFactory {
public:
    // The properties are not used: the core reads the front.
    P<ICoreTextArea> create(ITextArea* front, const IValueList* properties) override;
};

}
