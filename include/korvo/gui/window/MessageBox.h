// Error, warning, information and question boxes. A window system offers a
// message-box factory under "korvo.gui.MessageBoxFactory"; its package keeps
// it in messageBoxFactory while it runs, and showMessageBox goes through it.
// GUI thread only; showing a box runs a modal loop.
#pragma once

#include "korvo/IBase.h"
#include "korvo/P.h"
#include "korvo/String.h"

#include <cstdint>

namespace korvo::gui {

class IWindow;

// Icon kinds; any other value shows the information icon.
enum EMessageBoxIcon : int32_t {
    messageBoxInformation = 0,
    messageBoxQuestion = 1,
    messageBoxWarning = 2,
    messageBoxError = 3,
};

// Button sets; any other value shows OK alone. The first button is the
// default.
enum EMessageBoxButtons : int32_t {
    messageBoxOk = 0,
    messageBoxOkCancel = 1,
    messageBoxYesNo = 2,
    messageBoxYesNoCancel = 3,
    messageBoxRetryCancel = 4,
    messageBoxAbortRetryIgnore = 5,
};

// Or'ed into a button set: its second button (No of Yes and No) is the
// default, which Return chooses, in place of the first. For a question whose
// first answer destroys what cannot be brought back.
constexpr int32_t messageBoxSecondButtonDefault = 0x100;

// Answers of a shown box. Abort and closing the box answer Cancel.
enum EMessageBoxAnswer : int32_t {
    messageBoxAnswerOk = 0,
    messageBoxAnswerCancel = 1,
    messageBoxAnswerYes = 2,
    messageBoxAnswerNo = 3,
    messageBoxAnswerRetry = 4,
    messageBoxAnswerIgnore = 5,
};

class IMessageBox : public virtual IBase {
public:
    // The owner without a reference (one held before is released).
    virtual void setOwnerFrail(IWindow* owner) = 0;
    // The owner with a reference.
    virtual void setOwner(IWindow* owner) = 0;
    virtual IWindow* getOwner() = 0;
    virtual void setText(const String& text) = 0;
    virtual String getText() = 0;
    virtual void setTitle(const String& title) = 0;
    virtual String getTitle() = 0;
    virtual void setIcon(int32_t iconKind) = 0;
    virtual int32_t getIcon() = 0;
    virtual void setButtons(int32_t buttonSet) = 0;
    virtual int32_t getButtons() = 0;
    // Shows the box modally and answers; every show overwrites the result.
    virtual int32_t show() = 0;
    // The last answer; -1 before the first show.
    virtual int32_t getResult() = 0;
};

class IMessageBoxFactory : public virtual IBase {
public:
    virtual P<IMessageBox> createMessageBox(const String& title, const String& text, int32_t iconKind,
                                            int32_t buttonSet) = 0;
    // Creates a box, sets the owner (without a reference) when one is given,
    // shows it and answers.
    virtual int32_t showMessageBox(IWindow* owner, const String& title, const String& text, int32_t iconKind,
                                   int32_t buttonSet) = 0;
};

// Set while the native window system's package runs; null before and after.
extern P<IMessageBoxFactory> messageBoxFactory;

// Shows a box through messageBoxFactory; CError while there is none.
int32_t showMessageBox(IWindow* owner, const String& title, const String& text, int32_t iconKind, int32_t buttonSet);

}
