// Cancel in the batch's progress window, clicked as a user does (XTEST)
// after the first picture: the batch stops before the next one, and its last
// box says that it was stopped and how many pictures it changed.
#include "MainWindowFixture.h"
#include "ShownTopLevels.h"

#include "korvo/gui/native/CoreWindow.h"
#include "lumivex/shell/NativeWindowHandle.h"
#include "support/FileText.h"

// Xlib's macros last, after the layer's headers.
#include "support/display/XTestInput.h"

#include <map>
#include <string>

namespace mainwindowtest {
namespace {

// The descendant of the window with the text; null when none has it.
HWND descendantTitled(HWND window, const std::u16string& title)
{
    for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        char16_t text[64] = {};
        GetWindowTextW(child, text, 64);
        if (title == text)
            return child;
        if (const HWND found = descendantTitled(child, title))
            return found;
    }
    return nullptr;
}

// Hears the click that a button reports to its parent.
class CButtonClickHeard : public korvo::CObject, public korvo::gui::win32::IWin32MessageHandler {
public:
    explicit CButtonClickHeard(HWND button) : m_button(button) {}
    bool handleMessage(korvo::gui::ICoreWindow*, LRESULT&, UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED && reinterpret_cast<HWND>(lParam) == m_button)
            heard = true;
        return false;
    }

    bool heard = false;

private:
    HWND m_button;
};

class MainWindowBatchCancel : public MainWindowTest {
protected:
    MainWindowBatchCancel()
    {
        for (const char* name : {"a.jpg", "b.jpg", "c.jpg", "d.jpg"}) {
            writePicture(pictures() / name, 90);
            originals[name] = testsupport::readText((pictures() / name).string());
        }
    }

    void clickAt(POINT point)
    {
        m_input.moveTo(point.x, point.y);
        m_input.click(1);
    }

    // Clicks Cancel once the batch is in its loop (the frame is disabled),
    // and holds the batch until the progress window has heard it.
    static void cancelInTheBatch(HWND, UINT, UINT_PTR, DWORD)
    {
        MainWindowBatchCancel* self = std::exchange(running, nullptr);
        if (!self)
            return;
        const HWND progress = shownTopLevelTitled(u"Optimizing...");
        const HWND cancel = progress ? descendantTitled(progress, u"Cancel") : nullptr;
        if (self->window->getFrame()->isEnabled() || !cancel) {
            running = self;
            return;
        }
        self->doneBeforeCancel = self->changedCount();
        const korvo::P<CButtonClickHeard> click = korvo::adopt(new CButtonClickHeard(cancel));
        korvo::gui::win32::CCoreWindow* parent = korvo::gui::win32::CCoreWindow::fromWindow(GetParent(cancel));
        ASSERT_NE(parent, nullptr);
        parent->addMessageHandlerFrail(click.get());
        RECT button{};
        GetWindowRect(cancel, &button);
        self->clickAt({(button.left + button.right) / 2, (button.top + button.bottom) / 2});
        self->cancelHeard = displaytest::pumpUntil([&] { return click->heard; });
        parent->removeMessageHandler(click.get());
    }

    int32_t changedCount() const
    {
        int32_t count = 0;
        for (const auto& [name, bytes] : originals)
            count += testsupport::readText((pictures() / name).string()) != bytes ? 1 : 0;
        return count;
    }

    static inline MainWindowBatchCancel* running = nullptr;
    std::map<std::string, std::string> originals;
    int32_t doneBeforeCancel = -1;
    bool cancelHeard = false;
    displaytest::XTestInput m_input;
};

TEST_F(MainWindowBatchCancel, cancelStopsBeforeTheNextPictureAndTheLastBoxCountsWhatWasChanged)
{
    openWindowOn(pictures());
    ASSERT_TRUE(waitForPicture("a.jpg"));
    korvo::gui::IWindow& button =
        *window->getFrame()->findChildByID(korvo::String::fromLatin1("enhanceAllButton"), true);
    const korvo::CRect rect = button.getRect();
    POINT centre{rect.x + rect.width / 2, rect.y + rect.height / 2};
    ClientToScreen(lvx::nativeWindowOf(button.getParent().get()), &centre);

    messageBoxes->answers = {korvo::gui::messageBoxAnswerYes};
    running = this;
    const UINT_PTR timer = SetTimer(nullptr, 0, 5, cancelInTheBatch);
    clickAt(centre);
    const bool ended = displaytest::pumpUntil([&] { return messageBoxes->shown.size() == 2; });
    KillTimer(nullptr, timer);
    running = nullptr;
    ASSERT_TRUE(ended);
    EXPECT_TRUE(cancelHeard);

    ASSERT_EQ(doneBeforeCancel, 1);
    EXPECT_EQ(changedCount(), 1);
    EXPECT_EQ(messageBoxes->shown.back().title, "Stopped");
    EXPECT_EQ(messageBoxes->shown.back().text,
              "The optimization was stopped before all pictures were done.\n\nPictures changed and saved: 1 of 4");
    EXPECT_TRUE(window->getFrame()->isEnabled());
    EXPECT_EQ(currentFileName(), "a.jpg");
}

}
}
