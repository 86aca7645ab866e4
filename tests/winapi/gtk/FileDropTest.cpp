// Files dropped from other programs: a GTK drag of a URI list onto a window
// becomes WM_DROPFILES for the window there that accepts files.
// GoogleTest before the X headers, whose macros (None, Bool) it would trip on.
#include <gtest/gtest.h>

#include "support/display/PumpMessages.h"
#include "support/display/TestWindows.h"
#include "support/display/XTestInput.h"

#include "winapi/display/FileDrops.h"
#include "winapi/shell32.h"

#include <string>
#include <vector>

using namespace displaytest;

namespace {

// Checks that files dragged from another program reach the accepting window as a WM_DROPFILES
// message. One test calls the drop functions directly with screen points and URIs, and the other
// drags from a GTK source with synthetic mouse input. Both build the same frame and child through
// the fixture, pump until the message is recorded, and read its handle with takeDrop. Reading
// finishes the handle, so one recorded drop can be taken once, and records have to be cleared
// before another case looks for its own.
struct Dropped {
    std::vector<std::u16string> paths;
    POINT point{};
    bool inClient = false;
};

// The file list of the window's first WM_DROPFILES, which is finished.
Dropped takeDrop(HWND window)
{
    Dropped dropped;
    const std::vector<Record> drops = recordsOf(window, WM_DROPFILES);
    // With no drop recorded the defaults stand: no paths, point (0, 0), not in the client area.
    // The tests read this as "nothing arrived".
    if (drops.empty())
        return dropped;
    const auto drop = reinterpret_cast<HDROP>(drops.front().wParam);
    // The index 0xFFFFFFFF asks for the number of files instead of a name.
    const UINT count = DragQueryFileW(drop, 0xFFFFFFFFu, nullptr, 0);
    for (UINT i = 0; i < count; ++i) {
        // A null buffer yields the length without the terminator. "/tmp/a b.png" gives 12, and the
        // second call is told 13 because it also writes the terminator, which lands on the
        // string's own.
        std::u16string path(DragQueryFileW(drop, i, nullptr, 0), u'\0');
        DragQueryFileW(drop, i, path.data(), static_cast<UINT>(path.size() + 1));
        dropped.paths.push_back(path);
    }
    dropped.inClient = DragQueryPoint(drop, &dropped.point) != FALSE;
    // Frees the memory behind the handle, though the record still holds its value; it must not be
    // queried again.
    DragFinish(drop);
    return dropped;
}

class FileDrop : public ::testing::Test {
protected:
    ~FileDrop() override
    {
        // The windows go here, while the window class member still exists. Only frames are listed,
        // since destroying a frame destroys its child too.
        m_x.moveTo(1200, 1000);
        for (HWND window : m_windows)
            DestroyWindow(window);
        testWindows().records.clear();
        pumpPending();
    }

    // A shown top-level window at (200, 200), 300 by 200, with a child at
    // (20, 20) of 100 by 100 in its client area.
    HWND showFrame(HWND& child)
    {
        // A popup without a border has its client area at its own corner, so the expected drop
        // points can be worked out from (200, 200).
        const HWND window = m_class.topLevel(RECT{200, 200, 500, 400}, WS_POPUP | WS_VISIBLE);
        m_windows.push_back(window);
        child = m_class.child(window, RECT{20, 20, 120, 120});
        // EXPECT rather than ASSERT, because GoogleTest's fatal checks need a function that
        // returns void.
        EXPECT_TRUE(pumpUntil([&] { return testWindows().paints[child] > 0; }));
        return window;
    }

    XTestInput m_x;
    TestWindowClass m_class{u"Test.FileDrop", 0};
    std::vector<HWND> m_windows;
};

TEST_F(FileDrop, goesToTheWindowThatAcceptsFilesWithLocalPathsOnly)
{
    HWND child = nullptr;
    const HWND frame = showFrame(child);
    // A name that is no UTF-8 (Latin-1 "caf\xE9") keeps its byte.
    const std::vector<std::string> uris{"file:///tmp/a%20b.png", "https://example.org/c.png",
                                        "file:///home/%C3%BC.jpg", "file:///tmp/caf%E9.jpg"};
    // The https entry vanishes, as it names no local file. The lone byte E9 becomes the surrogate
    // DCE9 (DC00 + E9), which no valid UTF-8 name can produce.
    const std::vector<std::u16string> paths{u"/tmp/a b.png", u"/home/\u00fc.jpg", u"/tmp/caf\xDCE9.jpg"};
    struct Case {
        const char* name;
        bool frameAccepts;
        bool childAccepts;
        POINT screen;
        HWND receiver;
        POINT point;
    };
    // Points are relative to the receiver: (250, 250) is (50, 50) in the frame and (30, 30) in the
    // child, whose corner is at (220, 220). The last point lies in the frame but beyond the
    // child's edge at 320.
    const Case cases[] = {
        {"no window accepts", false, false, POINT{250, 250}, nullptr, POINT{}},
        {"the child's parent accepts", true, false, POINT{250, 250}, frame, POINT{50, 50}},
        {"the child accepts", true, true, POINT{250, 250}, child, POINT{30, 30}},
        {"only the child accepts, the drop misses it", false, true, POINT{400, 350}, nullptr, POINT{}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testWindows().records.clear();
        // Both flags are set each round because the windows are shared, and an acceptance left
        // from the case before would change the receiver.
        DragAcceptFiles(frame, c.frameAccepts ? TRUE : FALSE);
        DragAcceptFiles(child, c.childAccepts ? TRUE : FALSE);
        EXPECT_EQ(winapi::display::fileDropTargetAt(c.screen), c.receiver);
        EXPECT_EQ(winapi::display::dropUris(c.screen, uris), c.receiver != nullptr);
        pumpPending();
        for (HWND window : {frame, child}) {
            const Dropped dropped = takeDrop(window);
            if (window != c.receiver) {
                EXPECT_TRUE(dropped.paths.empty());
                continue;
            }
            EXPECT_EQ(dropped.paths, paths);
            EXPECT_EQ(dropped.point.x, c.point.x);
            EXPECT_EQ(dropped.point.y, c.point.y);
            EXPECT_TRUE(dropped.inClient);
        }
    }
    // The last case left the frame refusing files; with it accepting, the failure can only come
    // from the list having no local path.
    DragAcceptFiles(frame, TRUE);
    EXPECT_FALSE(winapi::display::dropUris(POINT{250, 250}, {"https://example.org/only.png"}));
}

// A GTK drag source of this process, dragged by real input.
class UriSource {
public:
    explicit UriSource(std::string uri) : m_uri(std::move(uri))
    {
        m_window = gtk_window_new(GTK_WINDOW_POPUP);
        GtkWidget* box = gtk_event_box_new();
        gtk_widget_set_size_request(box, 80, 80);
        gtk_container_add(GTK_CONTAINER(m_window), box);
        GtkTargetEntry target{const_cast<gchar*>("text/uri-list"), 0, 0};
        gtk_drag_source_set(box, GDK_BUTTON1_MASK, &target, 1, GDK_ACTION_COPY);
        g_signal_connect(box, "drag-data-get", G_CALLBACK(onDataGet), this);
        g_signal_connect(box, "drag-begin", G_CALLBACK(onBegin), this);
        gtk_widget_add_events(box, GDK_ENTER_NOTIFY_MASK);
        g_signal_connect(box, "enter-notify-event", G_CALLBACK(onEnter), this);
        gtk_window_move(GTK_WINDOW(m_window), 20, 20);
        gtk_widget_show_all(m_window);
    }
    ~UriSource() { gtk_widget_destroy(m_window); }
    // The signal handlers hold this object's address as their user data, so it must neither be
    // copied nor moved while the widget lives.
    UriSource(const UriSource&) = delete;
    UriSource& operator=(const UriSource&) = delete;

    bool isMapped() const { return gtk_widget_get_mapped(m_window) != FALSE; }
    bool pointerEntered = false;
    bool begun() const { return m_context != nullptr; }
    // Whether the window under the pointer answered that it takes a copy.
    bool copyAccepted() const
    {
        return m_context && gdk_drag_context_get_selected_action(m_context) == GDK_ACTION_COPY;
    }

private:
    static void onDataGet(GtkWidget*, GdkDragContext*, GtkSelectionData* data, guint, guint, gpointer self)
    {
        gchar* uris[] = {const_cast<gchar*>(static_cast<UriSource*>(self)->m_uri.c_str()), nullptr};
        gtk_selection_data_set_uris(data, uris);
    }
    static gboolean onEnter(GtkWidget*, GdkEventCrossing*, gpointer self)
    {
        static_cast<UriSource*>(self)->pointerEntered = true;
        return FALSE;
    }
    static void onBegin(GtkWidget*, GdkDragContext* context, gpointer self)
    {
        static_cast<UriSource*>(self)->m_context = context;
    }

    std::string m_uri;
    GtkWidget* m_window;
    GdkDragContext* m_context = nullptr;
};

TEST_F(FileDrop, aGtkDragOfAUriListArrivesAsDroppedFiles)
{
    HWND child = nullptr;
    const HWND frame = showFrame(child);
    DragAcceptFiles(frame, TRUE);
    UriSource source("file:///tmp/dragged.png");
    ASSERT_TRUE(pumpUntil([&] { return source.isMapped(); }));
    // The source shows on the server once the pointer enters it: the
    // pointer moves to and fro over it until it has.
    int x = 50;
    ASSERT_TRUE(pumpUntil([&] {
        // Runs on each poll. Moving to the same place would cause no new pointer event, so x
        // alternates between 50 and 60, both inside the source's 80 by 80 area at (20, 20).
        if (!source.pointerEntered) {
            m_x.moveTo(x, 60);
            x = x == 50 ? 60 : 50;
        }
        return source.pointerEntered;
    }));
    m_x.press(1);
    // Far enough for GTK to start the drag, then onto the frame.
    int away = 0;
    ASSERT_TRUE(pumpUntil([&] {
        if (!source.begun()) {
            // Cycles through 1 to 4, so the pointer goes from (70, 70) to (100, 100) and round
            // again, giving GTK fresh motion until the drag begins.
            away = away % 4 + 1;
            m_x.moveTo(60 + 10 * away, 60 + 10 * away);
        }
        return source.begun();
    }));
    for (int step = 1; step <= 10; ++step) {
        // Ends at (420, 330), which is (220, 130) in the frame and outside the child. Pumping
        // after each step lets the drag see the motion on the way.
        m_x.moveTo(100 + 32 * step, 100 + 23 * step);
        pumpPending();
    }
    // Releasing before the target has answered would end the drag without a drop.
    ASSERT_TRUE(pumpUntil([&] { return source.copyAccepted(); }));
    m_x.release(1);
    ASSERT_TRUE(pumpUntil([&] { return !recordsOf(frame, WM_DROPFILES).empty(); }));
    const Dropped dropped = takeDrop(frame);
    EXPECT_EQ(dropped.paths, (std::vector<std::u16string>{u"/tmp/dragged.png"}));
    EXPECT_EQ(dropped.point.x, 220);
    EXPECT_EQ(dropped.point.y, 130);
    EXPECT_TRUE(dropped.inClient);
}

}
