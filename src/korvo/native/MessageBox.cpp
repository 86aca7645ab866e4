// The message box over the layer's MessageBoxW: the icon and button set
// select its style, and its result maps to the answers of IMessageBox.
#include "korvo/native/Dialogs.h"

#include "korvo/windows/WideText.h"

namespace korvo::gui::win32 {

namespace {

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

UINT buttonStyleOf(int32_t buttonSet)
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

// Abort and closing count as Cancel; a failed call as OK.
int32_t answerOf(int result)
{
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

int32_t CMessageBox::show()
{
    const std::u16string text = korvo::win32::wideTextOf(m_text);
    const std::u16string title = korvo::win32::wideTextOf(m_title);
    const int result =
        MessageBoxW(m_owner.handle(), text.c_str(), title.c_str(), iconStyleOf(m_icon) | buttonStyleOf(m_buttons));
    m_result = answerOf(result);
    return m_result;
}

}
