// The boxes that come while or after a progress window shows, as the
// display shows them: the batch's last box ("Finished", "Stopped") and its
// question about a picture that failed. Each box is the top window where it
// lies, and its button takes a real click (XTEST); the screen is saved for a
// person to look at.
#include "MainWindowFixture.h"
#include "RecordedRealBoxes.h"
#include "ShownTopLevels.h"

#include "lumivex/mainwindow/MainWindowCommands.h"
#include "support/display/DialogAnswers.h"

// Xlib's macros last, after the layer's headers.
#include "ProgramWindows.h"
#include "support/display/DialogClicks.h"
#include "support/display/ScreenPixels.h"
#include "support/display/XErrorsIgnored.h"

#include <gdk/gdkx.h>

#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace mainwindowtest {
namespace {

// Whether a shown top-level window that lies over the X window `below`
// anywhere is stacked above it (no window manager: the top-level windows
// are the root's children, bottom first).
bool coveredByAnother(Display* display, ::Window below)
{
    // Other test programs' windows may go while we ask about them.
    const displaytest::XErrorsIgnored windowsMayGo;
    XWindowAttributes own{};
    if (!XGetWindowAttributes(display, below, &own))
        return true;
    ::Window root = 0;
    ::Window parent = 0;
    ::Window* children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count))
        return true;
    bool covered = false;
    bool above = false;
    for (unsigned i = 0; i < count && !covered; ++i) {
        if (children[i] == below) {
            above = true;
            continue;
        }
        XWindowAttributes other{};
        if (!above || !XGetWindowAttributes(display, children[i], &other) || other.map_state != IsViewable)
            continue;
        covered = other.x < own.x + own.width && own.x < other.x + other.width && other.y < own.y + own.height
            && own.y < other.y + other.height;
    }
    if (children)
        XFree(children);
    return covered;
}

// A window manager that acts on the program's requests only when asked to,
// as a busy one does: it then maps and places the windows that still exist,
// in the order asked, and, as some real ones do, takes no notice of a
// window withdrawn before it had mapped it.
class CLateWindowManager {
public:
    CLateWindowManager() : m_display(XOpenDisplay(nullptr))
    {
        if (m_display) {
            XSelectInput(m_display, DefaultRootWindow(m_display), SubstructureRedirectMask);
            XSync(m_display, False);
        }
    }
    ~CLateWindowManager()
    {
        if (m_display)
            XCloseDisplay(m_display);
    }
    CLateWindowManager(const CLateWindowManager&) = delete;
    CLateWindowManager& operator=(const CLateWindowManager&) = delete;

    bool running() const { return m_display != nullptr; }

    void serve()
    {
        XSync(m_display, False);
        const std::set<::Window> live = topLevels();
        while (XPending(m_display)) {
            XEvent event{};
            XNextEvent(m_display, &event);
            if (event.type == MapRequest && live.count(event.xmaprequest.window)) {
                const ::Window window = event.xmaprequest.window;
                char* name = nullptr;
                if (XFetchName(m_display, window, &name) && name) {
                    mapped[name] = window;
                    XFree(name);
                }
                XMapWindow(m_display, window);
            } else if (event.type == ConfigureRequest && live.count(event.xconfigurerequest.window)) {
                const XConfigureRequestEvent& asked = event.xconfigurerequest;
                XWindowChanges changes{};
                changes.x = asked.x;
                changes.y = asked.y;
                changes.width = asked.width;
                changes.height = asked.height;
                changes.border_width = asked.border_width;
                XConfigureWindow(m_display, asked.window,
                                 static_cast<unsigned>(asked.value_mask)
                                     & (CWX | CWY | CWWidth | CWHeight | CWBorderWidth),
                                 &changes);
            }
        }
        XSync(m_display, False);
    }

    // Changes a property of the window after all that was served, so that
    // the program has read those events once it sees the change.
    void mark(::Window window)
    {
        const unsigned char value = 1;
        XChangeProperty(m_display, window, XInternAtom(m_display, "LUMIVEX_TEST_MARK", False), XA_CARDINAL, 8,
                        PropModeReplace, &value, 1);
        XSync(m_display, False);
    }

    std::map<std::string, ::Window> mapped;

private:
    std::set<::Window> topLevels() const
    {
        std::set<::Window> windows;
        ::Window root = 0;
        ::Window parent = 0;
        ::Window* children = nullptr;
        unsigned count = 0;
        if (XQueryTree(m_display, DefaultRootWindow(m_display), &root, &parent, &children, &count)) {
            windows.insert(children, children + count);
            if (children)
                XFree(children);
        }
        return windows;
    }

    Display* m_display;
};

GdkFilterReturn noticeTestMark(GdkXEvent* native, GdkEvent*, gpointer seen)
{
    const auto* event = static_cast<const XEvent*>(native);
    if (event->type == PropertyNotify
        && event->xproperty.atom == XInternAtom(event->xproperty.display, "LUMIVEX_TEST_MARK", True))
        *static_cast<bool*>(seen) = true;
    return GDK_FILTER_CONTINUE;
}

gboolean noteDrawn(GtkWidget*, cairo_t*, gpointer drawn)
{
    *static_cast<bool*>(drawn) = true;
    return FALSE;
}

// A batch over a folder, with a file that is no picture in it or not, and
// the titles of the boxes it shows.
struct SBatchCase {
    const char* name;
    bool broken;
    std::vector<std::string> titles;
};

class MainWindowProgressBoxes : public MainWindowTest {
protected:
    MainWindowProgressBoxes() { korvo::gui::messageBoxFactory = boxes; }

    void saveScreen(const std::string& name)
    {
        Display* display = m_input.display();
        const displaytest::ScreenArea shown =
            displaytest::screenArea(display, 0, 0, DisplayWidth(display, DefaultScreen(display)),
                                    DisplayHeight(display, DefaultScreen(display)));
        programtest::savePicture({shown.width, shown.height, shown.pixels},
                                 fs::path(LUMIVEX_PROGRAM).parent_path() / "program-screenshots" / name);
    }

    // Checks that the box is on top once the server shows it, saves the
    // screen once the box has drawn itself, then clicks its button as a user
    // does; done once another box has come in its place.
    displaytest::DialogStep lookThenClick(const std::string& title, int response, const std::string& screenshot)
    {
        const displaytest::DialogStep click = displaytest::clickButton(m_input, response);
        const auto drawn = std::make_shared<bool>(false);
        return [this, title, response, screenshot, click, drawn, looked = false,
                watching = false](GtkDialog* dialog) mutable {
            // A box made after ours may have its address.
            if (looked && title != gtk_window_get_title(GTK_WINDOW(dialog)))
                return true;
            if (!looked) {
                if (!watching) {
                    watching = true;
                    g_signal_connect(dialog, "draw", G_CALLBACK(noteDrawn), drawn.get());
                    gtk_widget_queue_draw(GTK_WIDGET(dialog));
                }
                int x = 0;
                int y = 0;
                if (!*drawn || !displaytest::buttonCentreOf(dialog, response, m_input.display(), x, y))
                    return false;
                // The box may draw again after this step is gone.
                g_signal_handlers_disconnect_by_data(dialog, drawn.get());
                looked = true;
                looks.push_back({gtk_window_get_title(GTK_WINDOW(dialog)),
                                 !coveredByAnother(m_input.display(),
                                                   GDK_WINDOW_XID(gtk_widget_get_window(GTK_WIDGET(dialog))))});
                EXPECT_EQ(looks.back().title, title);
                saveScreen(screenshot);
            }
            return click(dialog);
        };
    }

    // A folder of two pictures for the batch, with a file that is no
    // picture between them when `broken` (its error is asked about while the
    // batch runs), shown in the window.
    void openBatchFolder(const std::string& name, bool broken)
    {
        const fs::path folder = workFolder.path() / name;
        fs::create_directories(folder);
        writePicture(folder / "a.jpg", 60, 800, 600);
        writePicture(folder / "c.jpg", 160, 800, 600);
        if (broken)
            std::ofstream(folder / "b.jpg", std::ios::binary) << "no picture";
        openWindowOn(folder);
        ASSERT_TRUE(waitForPicture("a.jpg"));
    }

    struct SLook {
        std::string title;
        bool onTop;
    };
    std::vector<SLook> looks;
    const korvo::P<CRecordedRealBoxes> boxes = korvo::adopt(new CRecordedRealBoxes);
    displaytest::XTestInput m_input;
};

// Guards the fault of the batch's progress window hidden only after its
// last box: it covered the box's text and OK until the box was closed.
TEST_F(MainWindowProgressBoxes, everyBoxOfTheBatchIsOnTopAndTakesAClick)
{
    const SBatchCase cases[] = {
        {"finished", false, {"Really optimize all?", "Finished"}},
        {"error-then-stopped", true, {"Really optimize all?", "Error during batch process", "Stopped"}},
    };
    for (const SBatchCase& test : cases) {
        SCOPED_TRACE(test.name);
        ASSERT_NO_FATAL_FAILURE(openBatchFolder(test.name, test.broken));
        boxes->shown.clear();
        looks.clear();
        std::vector<displaytest::DialogStep> steps{displaytest::respond(IDYES)};
        if (test.broken)
            steps.push_back(lookThenClick("Error during batch process", IDNO, std::string("batch-error-box.ppm")));
        steps.push_back(lookThenClick(test.titles.back(), IDOK, std::string("batch-") + test.name + "-box.ppm"));
        displaytest::DialogAnswers answers(steps);
        window->dispatchCommand(lvx::commandOptimizeAll);
        EXPECT_EQ(boxes->titles(), test.titles);
        ASSERT_EQ(looks.size(), test.titles.size() - 1);
        for (const SLook& look : looks)
            EXPECT_TRUE(look.onTop) << look.title;
        EXPECT_EQ(shownTopLevelTitled(u"Optimizing..."), nullptr);
        EXPECT_TRUE(window->getFrame()->isEnabled());
        window->getFrame()->setVisible(false);
        window = nullptr;
        displaytest::pumpPending();
    }
}

// Guards the fault seen with a window manager that mapped the batch's
// progress window only after the program had hidden it: it stayed over the
// last box. Once the manager has caught up, the progress window is gone.
TEST_F(MainWindowProgressBoxes, aProgressWindowMappedLateByTheWindowManagerIsHiddenAgain)
{
    const SBatchCase cases[] = {
        {"late-finished", false, {"Really optimize all?", "Finished"}},
        {"late-error-then-stopped", true, {"Really optimize all?", "Error during batch process", "Stopped"}},
    };
    for (const SBatchCase& test : cases) {
        SCOPED_TRACE(test.name);
        ASSERT_NO_FATAL_FAILURE(openBatchFolder(test.name, test.broken));
        boxes->shown.clear();
        CLateWindowManager manager;
        ASSERT_TRUE(manager.running());
        std::vector<displaytest::DialogStep> steps{displaytest::respond(IDYES)};
        if (test.broken)
            steps.push_back(displaytest::respond(IDNO));
        bool served = false;
        bool seen = false;
        bool checked = false;
        int progressState = IsViewable;
        steps.push_back([&](GtkDialog* dialog) {
            if (test.titles.back() != gtk_window_get_title(GTK_WINDOW(dialog)))
                return false;
            GtkWidget* widget = GTK_WIDGET(dialog);
            if (!served) {
                served = true;
                gdk_window_add_filter(gtk_widget_get_window(widget), noticeTestMark, &seen);
                manager.serve();
                manager.mark(GDK_WINDOW_XID(gtk_widget_get_window(widget)));
                return false;
            }
            if (!seen)
                return false;
            gdk_display_sync(gtk_widget_get_display(widget));
            XWindowAttributes progress{};
            const auto found = manager.mapped.find("Optimizing...");
            if (found != manager.mapped.end() && XGetWindowAttributes(m_input.display(), found->second, &progress))
                progressState = progress.map_state;
            checked = found != manager.mapped.end();
            gdk_window_remove_filter(gtk_widget_get_window(widget), noticeTestMark, &seen);
            gtk_dialog_response(dialog, IDOK);
            return true;
        });
        displaytest::DialogAnswers answers(steps);
        window->dispatchCommand(lvx::commandOptimizeAll);
        EXPECT_EQ(boxes->titles(), test.titles);
        EXPECT_TRUE(checked) << "the progress window was never asked to be mapped";
        EXPECT_EQ(progressState, IsUnmapped);
        window->getFrame()->setVisible(false);
        window = nullptr;
        displaytest::pumpPending();
    }
}

}
}
