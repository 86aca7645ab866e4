/*
 * Builds a frame with a message, one or two bars and a cancel button, and turns two user actions
 * into one flag. The constructor makes the frame, fills it through nested vertical and horizontal
 * layout groups, sets the close action and only then fits the size, since the height comes from
 * the content. The button reaches the flag as a listener call, the closing of the frame through a
 * small relay object. Neither hides the window or stops the job; the code that runs the job reads
 * the flag and acts on it.
 */
#include "lumivex/shell/dialogs/ProgressWindow.h"

#include "korvo/CValueList.h"
#include "korvo/StringLocalizer.h"
#include "korvo/gui/layout/CGrowLayout.h"
#include "korvo/gui/layout/CGrowLayoutParams.h"
#include "korvo/gui/layout/CGrowLayoutSpace.h"
#include "korvo/gui/layout/LayoutGroup.h"
#include "korvo/gui/layout/LayoutSize.h"
#include "korvo/gui/widgets/CButton.h"
#include "korvo/gui/widgets/CProgressBar.h"
#include "korvo/gui/widgets/CTextArea.h"
#include "korvo/gui/window/CFrameWindow.h"
#include "korvo/gui/window/CWindow.h"
#include "lumivex/shell/App.h"
#include "lumivex/shell/Latin1Text.h"

namespace lvx {

namespace {

constexpr int32_t windowWidth = 400;
constexpr int32_t margin = 10;
constexpr int32_t gap = 20;
constexpr double barHeightFactor = 1.5;
// Growth weight of the button against 1 for the empty space on either side of it, so the row is
// weighted 1 : 0.2 : 1.
constexpr double buttonGrow = 0.2;

korvo::P<korvo::gui::IGrowLayoutParams> growParams(double horizontal, double vertical)
{
    return korvo::adopt<korvo::gui::IGrowLayoutParams>(
        new korvo::gui::CGrowLayoutParams(horizontal, vertical, 0, 0));
}

// Adds a nested group that grows both ways and hands it back, so that the caller can fill it or
// nest further groups in it.
korvo::P<korvo::gui::ILayoutGroup> addGrowGroup(korvo::gui::ILayoutGroup& holder, int32_t direction)
{
    const korvo::P<korvo::gui::ILayout> layout = korvo::gui::createGrowLayout(direction);
    return holder.addGroup(layout.get(), growParams(1, 1).get(), nullptr);
}

// A space never grows vertically. With zero size and a horizontal growth of 1 it is a pure spring,
// as on both sides of the button.
void addSpace(korvo::gui::ILayoutGroup& group, int32_t width, int32_t height, double horzGrow = 0)
{
    const korvo::P<korvo::gui::CGrowLayoutSpace> space =
        korvo::adopt(new korvo::gui::CGrowLayoutSpace(width, height, horzGrow, 0));
    group.addItem(space.get(), nullptr);
}

// Named before it joins the frame, so that its core is made with the name.
void addNamedChild(korvo::gui::IWindow& frame, korvo::gui::ILayoutGroup& group, const char* id,
                   korvo::gui::CWindow& child, const korvo::String& text,
                   const korvo::P<korvo::gui::IGrowLayoutParams>& params)
{
    child.setID(latin1(id));
    child.setup(text, &frame, &group, params.get(), nullptr);
}

// Takes the icon from the application object, so IApp::global must be set before a progress window
// is made.
korvo::P<korvo::gui::IFrameWindow> createFrame(const korvo::String& title)
{
    const korvo::P<korvo::CValueList> properties =
        korvo::adopt(new korvo::CValueList(korvo::CValueList::ENameCase::sensitive));
    properties->setObject(latin1("iconURI"), korvo::P<korvo::IBase>(IApp::global->getAppIconURI().get()));
    return korvo::adopt<korvo::gui::IFrameWindow>(
        new korvo::gui::CFrameWindow(korvo::gui::frameStyleNormal, title, nullptr, properties.get(), nullptr));
}

}

// Set as the frame's close action in place of the window itself, so that the
// frame holds no reference to the window that holds it.
class CProgressWindow::CCloseRelay : public korvo::CObject, public korvo::IAction {
public:
    explicit CCloseRelay(CProgressWindow* window) : m_window(window) {}

    // Called from the window's destructor. The frame can still hold the relay after that, and a
    // later close must not follow a dangling pointer.
    void forget() { m_window = nullptr; }
    void run() override
    {
        if (m_window)
            m_window->run();
    }

private:
    CProgressWindow* m_window;
};

// The relay stores the bare pointer to this object and calls it only when the frame closes, so
// making it before the content exists does no harm.
CProgressWindow::CProgressWindow(const korvo::String& title, const korvo::String& message, bool secondBar,
                                 korvo::gui::IWindow* parent)
    : m_frame(createFrame(title))
    , m_parent(parent)
    , m_closeRelay(korvo::adopt(new CCloseRelay(this)))
{
    m_frame->setID(latin1("progressWindow"));
    m_frame->setOwner(parent);
    m_frame->setResizable(false);
    buildContent(message, secondBar);
    m_frame->setCloseAction(m_closeRelay.get());
    // Only the width is fixed, at 400; the zero height is a placeholder, as its flag is false.
    const korvo::gui::SLayoutSize fixed{windowWidth, 0, true, false};
    m_frame->fitSizeToContent(korvo::gui::sizeTypeMinimum, &fixed);
}

// Cuts both ways back to this object, the relay's pointer and the button's listener entry. The
// button is never null here, because buildContent has set it whenever the constructor completed.
CProgressWindow::~CProgressWindow()
{
    m_closeRelay->forget();
    m_cancelButton->removeButtonListener(this);
}

// The frame stacks margin, row, margin; the row holds margin, column, margin side by side; the
// column takes the message, the bars and the button row from top to bottom. Items appear in the
// order they are added, so moving a call moves the item.
void CProgressWindow::buildContent(const korvo::String& message, bool secondBar)
{
    m_frame->setLayout(korvo::gui::createGrowLayout(korvo::gui::growVertical).get());
    addSpace(*m_frame, 0, margin);
    const korvo::P<korvo::gui::ILayoutGroup> row = addGrowGroup(*m_frame, korvo::gui::growHorizontal);
    addSpace(*m_frame, 0, margin);
    addSpace(*row, margin, 0);
    const korvo::P<korvo::gui::ILayoutGroup> column = addGrowGroup(*row, korvo::gui::growVertical);
    addSpace(*row, margin, 0);

    const korvo::P<korvo::gui::CTextArea> messageArea = korvo::adopt(new korvo::gui::CTextArea(nullptr, nullptr));
    addNamedChild(*m_frame, *column, "progressMessage", *messageArea, message, growParams(1, 1));
    m_message = messageArea;
    addSpace(*column, 0, gap);
    // Each bar brings the gap below it, so leaving out the second bar leaves no double gap.
    const auto addBar = [&](const char* id) {
        const korvo::P<korvo::gui::CProgressBar> bar = korvo::adopt(new korvo::gui::CProgressBar(nullptr, nullptr));
        addNamedChild(*m_frame, *column, id, *bar, korvo::String(), growParams(1, 0));
        bar->setBarHeightFactor(barHeightFactor);
        addSpace(*column, 0, gap);
        return bar;
    };
    // Added first, so the optional bar stands above the main one. Without it m_secondBar stays
    // null.
    if (secondBar)
        m_secondBar = addBar("secondProgressBar");
    m_bar = addBar("progressBar");

    const korvo::P<korvo::gui::ILayoutGroup> buttonRow = addGrowGroup(*column, korvo::gui::growHorizontal);
    addSpace(*buttonRow, 0, 0, 1);
    const korvo::String cancelText = korvo::localize(latin1("lvx.CProgressWindow.CancelButton"), latin1("Cancel"));
    const korvo::P<korvo::gui::CButton> button = korvo::adopt(new korvo::gui::CButton(nullptr, nullptr));
    addNamedChild(*m_frame, *buttonRow, "cancelButton", *button, cancelText, growParams(buttonGrow, 0));
    m_cancelButton = button;
    addSpace(*buttonRow, 0, 0, 1);
    m_cancelButton->addButtonListener(this);
}

// Every call that shows the window centres it again, also after the user has moved it; hiding
// leaves the position alone.
void CProgressWindow::setVisible(bool show)
{
    if (show && m_parent) {
        const korvo::CRect own = m_frame->getRect();
        korvo::CRect area = m_parent->getRect();
        // The parent's position is relative to its own parent, so the positions of all ancestors
        // are added. A parent at (20, 30), 800 by 600, inside a top window at (100, 50) gives the
        // origin (120, 80); a frame of 400 by 160 then goes to (320, 300).
        for (korvo::P<korvo::gui::IWindow> ancestor = m_parent->getParent(); ancestor;
             ancestor = ancestor->getParent()) {
            const korvo::CPoint position = ancestor->getPosition();
            area.x += position.x;
            area.y += position.y;
        }
        m_frame->setPosition({area.x + (area.width - own.width) / 2, area.y + (area.height - own.height) / 2});
    }
    m_frame->setVisible(show);
}

// Moves the main bar only; the second one is driven through getSecondProgressBar.
void CProgressWindow::setProgress(double fraction)
{
    m_bar->setProgressPosition(fraction);
}

void CProgressWindow::buttonPressed(korvo::gui::IButton* button)
{
    if (button == m_cancelButton.get())
        m_cancelled = true;
}

// Reached through CCloseRelay::run, not set on the frame directly.
void CProgressWindow::run()
{
    m_cancelled = true;
}

korvo::P<CProgressWindow> createProgressWindow(korvo::gui::IWindow* parent, const korvo::String& title,
                                               const korvo::String& message, bool secondBar)
{
    return korvo::adopt(new CProgressWindow(title, message, secondBar, parent));
}

}
