// Text styles: an object that splits one text into runs, each with its own
// font. A window may carry one (IWindow::setTextStyles); the text tools
// measure and draw styled texts run by run. The toolkit has no styles of its
// own: applications bring them. GUI thread only.
#pragma once

#include "korvo/IBase.h"
#include "korvo/P.h"
#include "korvo/String.h"
#include "korvo/gui/draw/Font.h"

#include <cstdint>

namespace korvo::gui {

// A cursor over the runs of a styled text; it starts before the first run.
class ITextStyleRuns : public virtual IBase {
public:
    // Moves to the next run; false after the last one.
    virtual bool next() = 0;
    // The run's first character index and its number of characters.
    virtual int32_t getStart() const = 0;
    virtual int32_t getLength() const = 0;
    // Null when the run has no font of its own.
    virtual P<IFont> getFont() const = 0;
};

class ITextStyles : public virtual IBase {
public:
    virtual P<ITextStyleRuns> getRuns() const = 0;
    // The styles of the characters from start to end (-1: to the end of the
    // text), as styles of that part of the text alone.
    virtual P<ITextStyles> getStylesForRange(int32_t start, int32_t end) const = 0;
    // True when the styles describe exactly this text.
    virtual bool isCompatibleWithText(const String& text) const = 0;
};

}
