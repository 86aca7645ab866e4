// The message box over the layer's MessageBoxW: the icon and button set
// select its style, its buttons read the running language's labels, and its
// result maps to the answers of IMessageBox.
#include "korvo/gui/native/Dialogs.h"

#include "korvo/StringLocalizer.h"
#include "korvo/windows/WideText.h"
#include "winapi/messageboxlabels.h"

namespace korvo::gui::win32 {

namespace {

// Kinds without a case of their own, unknown values included, show the information icon.
UINT iconStyleOf(int32_t iconKind)
{
    switch (iconKind) {
    case messageBoxQuestion:
        return MB_ICONQUESTION;
    case messageBoxWarning:
        return MB_ICONWARNING;
    case messageBoxError:
        return MB_ICONERROR;
    default:
        return MB_ICONINFORMATION;
    }
}

// Expects the set without the second-button flag: with the flag still in the value no case would
// match, and the box would show a lone OK button.
UINT buttonSetStyleOf(int32_t buttonSet)
{
    switch (buttonSet) {
    case messageBoxOkCancel:
        return MB_OKCANCEL;
    case messageBoxYesNo:
        return MB_YESNO;
    case messageBoxYesNoCancel:
        return MB_YESNOCANCEL;
    case messageBoxRetryCancel:
        return MB_RETRYCANCEL;
    case messageBoxAbortRetryIgnore:
        return MB_ABORTRETRYIGNORE;
    default:
        return MB_OK;
    }
}

// buttonSet carries two things: the set itself and a flag bit that moves the default to the second
// button. The flag is read first and then masked out, so that buttonSetStyleOf sees the bare set.
UINT buttonStyleOf(int32_t buttonSet)
{
    const UINT defaultButton = (buttonSet & messageBoxSecondButtonDefault) != 0 ? MB_DEFBUTTON2 : MB_DEFBUTTON1;
    return defaultButton | buttonSetStyleOf(buttonSet & ~messageBoxSecondButtonDefault);
}

std::u16string label(const char* key, const char* english)
{
    return korvo::win32::wideTextOf(localize(String::fromLatin1(key), String::fromLatin1(english)));
}

// The initializer is positional: the labels must stay in the order of the MessageBoxLabels fields,
// or buttons would show each other's text.
winapi::MessageBoxLabels buttonLabels()
{
    return {label("korvo.gui.win32.CMessageBox.okButton", "_OK"),
            label("korvo.gui.win32.CMessageBox.cancelButton", "_Cancel"),
            label("korvo.gui.win32.CMessageBox.abortButton", "_Abort"),
            label("korvo.gui.win32.CMessageBox.retryButton", "_Retry"),
            label("korvo.gui.win32.CMessageBox.ignoreButton", "_Ignore"),
            label("korvo.gui.win32.CMessageBox.yesButton", "_Yes"),
            label("korvo.gui.win32.CMessageBox.noButton", "_No")};
}

// Abort and closing count as Cancel; a failed call as OK.
int32_t answerOf(int result)
{
    // MessageBoxW returns 0 when it fails, which falls to the default together with IDOK, so a
    // caller can't tell the two apart.
    switch (result) {
    case IDCANCEL:
    case IDABORT:
        return messageBoxAnswerCancel;
    case IDYES:
        return messageBoxAnswerYes;
    case IDNO:
        return messageBoxAnswerNo;
    case IDRETRY:
        return messageBoxAnswerRetry;
    case IDIGNORE:
        return messageBoxAnswerIgnore;
    default:
        return messageBoxAnswerOk;
    }
}

}

CMessageBox::CMessageBox(const String& title, const String& text, int32_t iconKind, int32_t buttonSet)
    : m_title(title)
    , m_text(text)
    , m_icon(iconKind)
    , m_buttons(buttonSet)
{
}

// Blocks until the box is closed. The answer is returned and also kept in m_result.
int32_t CMessageBox::show()
{
    const std::u16string text = korvo::win32::wideTextOf(m_text);
    const std::u16string title = korvo::win32::wideTextOf(m_title);
    // The icon, button set and default button occupy separate bits of the style, so they combine
    // with OR. A warning with Yes and No and the second button as default gives 0x30 | 0x4 | 0x100
    // = 0x134.
    const int result = winapi::messageBoxWithLabels(m_owner.handle(), text.c_str(), title.c_str(),
                                                    iconStyleOf(m_icon) | buttonStyleOf(m_buttons), buttonLabels());
    m_result = answerOf(result);
    return m_result;
}

}
