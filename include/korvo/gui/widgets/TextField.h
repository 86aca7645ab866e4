// Texts that the program sets and the user only reads: the text field shows
// one line, the text area several. Their own state is the horizontal
// alignment of the text; the text, font and colours are window state. The
// front keeps the alignment and hands it to its core, which reads it from
// the front when it is made. GUI thread only.
#pragma once

#include "korvo/P.h"
#include "korvo/ValueList.h"
#include "korvo/gui/widgets/TextDisplay.h"

#include <cstdint>

namespace korvo::gui {

// The alignments of a text field's text.
enum ETextAlignment : int32_t {
    textAlignLeft = 0,
    textAlignCenter = 1,
    textAlignRight = 2,
};

class ITextField : public virtual ITextDisplay {
public:
    // An ETextAlignment; other values are kept as they are and shown left
    // aligned.
    virtual void setTextAlignment(int32_t alignment) = 0;
    virtual int32_t getTextAlignment() const = 0;
};

class ITextArea : public virtual ITextField {};

class ICoreTextField : public virtual ICoreTextDisplay {
public:
    virtual void setTextAlignment(int32_t alignment) = 0;
    virtual int32_t getTextAlignment() const = 0;
};

// Shows the text over several lines.
class ICoreTextArea : public virtual ICoreTextField {};

// Registered under "korvo.gui.CoreTextFieldFactory".
class ICoreTextFieldFactory : public virtual IBase {
public:
    virtual P<ICoreTextField> create(ITextField* front, const IValueList* properties) = 0;
};

// Registered under "korvo.gui.CoreTextAreaFactory".
class ICoreTextAreaFactory : public virtual IBase {
public:
    virtual P<ICoreTextArea> create(ITextArea* front, const IValueList* properties) = 0;
};

}
