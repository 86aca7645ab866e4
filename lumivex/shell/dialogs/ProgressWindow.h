// The progress window of a long job that runs on the GUI thread: a title, a
// message, a progress bar (a second one on request) and a "Cancel" button.
// The caller runs the job, moves the bar after each step, gives the
// framework a work pass and stops once isCancelled answers true. The
// window only records that the user asked to cancel, by the button or by
// closing the window; the flag never goes back. GUI thread only.
#pragma once

#include "korvo/Object.h"
#include "korvo/P.h"
#include "korvo/String.h"
#include "korvo/Workers.h"
#include "korvo/gui/widgets/Button.h"
#include "korvo/gui/widgets/ProgressBar.h"
#include "korvo/gui/widgets/TextField.h"
#include "korvo/gui/window/FrameWindow.h"

namespace lvx {

class CProgressWindow : public korvo::CObject, public korvo::gui::IButtonListener, public korvo::IAction {
public:
    // Built hidden, 400 pixels wide, owned by the parent (may be null).
    CProgressWindow(const korvo::String& title, const korvo::String& message, bool secondBar,
                    korvo::gui::IWindow* parent);
    ~CProgressWindow() override;
    CProgressWindow(const CProgressWindow&) = delete;
    CProgressWindow& operator=(const CProgressWindow&) = delete;

    // Shows the window centred over the parent (where it was made without
    // one), or hides it.
    void setVisible(bool show);
    // The bar's maximum is 1; the fraction is not clamped.
    void setProgress(double fraction);
    bool isCancelled() const { return m_cancelled; }

    korvo::gui::IFrameWindow* getFrame() const { return m_frame.get(); }
    korvo::gui::ITextArea* getMessageArea() const { return m_message.get(); }
    korvo::gui::IProgressBar* getProgressBar() const { return m_bar.get(); }
    // Null unless asked for.
    korvo::gui::IProgressBar* getSecondProgressBar() const { return m_secondBar.get(); }
    korvo::gui::IButton* getCancelButton() const { return m_cancelButton.get(); }

    // The "Cancel" button sets the cancelled flag.
    void buttonPressed(korvo::gui::IButton* button) override;
    // Run once the frame's platform window is gone: sets the cancelled flag.
    void run() override;

private:
    class CCloseRelay;

    void buildContent(const korvo::String& message, bool secondBar);

    korvo::P<korvo::gui::IFrameWindow> m_frame;
    korvo::P<korvo::gui::ITextArea> m_message;
    korvo::P<korvo::gui::IProgressBar> m_secondBar;
    korvo::P<korvo::gui::IProgressBar> m_bar;
    korvo::P<korvo::gui::IButton> m_cancelButton;
    korvo::P<korvo::gui::IWindow> m_parent;
    // The frame's close action; it reaches back here without a reference.
    korvo::P<CCloseRelay> m_closeRelay;
    bool m_cancelled = false;
};

korvo::P<CProgressWindow> createProgressWindow(korvo::gui::IWindow* parent, const korvo::String& title,
                                               const korvo::String& message, bool secondBar);

}
