// The layer's own extensions on Linux: these are not Win32.
//
// Wait sources let a backend (a display connection, a foreign main loop)
// share the one wait of GetMessageW and PeekMessageW on its thread.
#pragma once

#include "winapi/base.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <poll.h>
#include <string>
#include <string_view>
#include <vector>

// Handles used by the mount, icon and menu block and the display hooks
// below.
struct HINSTANCE__;
struct HICON__;
struct HWND__;
struct HDC__;
struct HDROP__;
struct POINT;
// cairo's context (cairo_t).
struct _cairo;
// GTK's widget (GtkWidget) and GDK's pixel buffer (GdkPixbuf).
struct _GtkWidget;
struct _GdkPixbuf;

namespace winapi {

// A file-descriptor source of the calling thread's message wait.
//
// Before each wait prepare() appends the descriptors to poll and may set
// `timeoutMs` (it comes in as -1, no limit) to the longest the wait may
// last for this source. After the wait dispatch() gets back the same
// descriptors with their revents filled; it runs also when nothing is
// ready, so a source with a time-out can do its work. Both run on the
// thread that registered the source; dispatch() may post messages.
class WaitSource {
public:
    virtual ~WaitSource() = default;
    virtual void prepare(std::vector<pollfd>& fds, int& timeoutMs) = 0;
    virtual void dispatch(const pollfd* fds, size_t count) = 0;
};

// Registers a source with the calling thread's queue (not owned; remove it
// before it dies, on the same thread). Adding twice has no further effect.
void addWaitSource(WaitSource* source);
void removeWaitSource(WaitSource* source);

// The folder of named objects that the processes of one user share: the
// XDG runtime folder when it is a folder of the user's own that nobody else
// may enter, else /tmp/korvo-<uid>, made with mode 0700 and checked the same
// way. Nothing (and the last error) when neither is safe to use.
std::optional<std::string> userRuntimeFolder();

// A channel between the processes of one user, named like a named mutex: a
// Unix socket in the user's runtime folder. The listener, on the thread
// that opened it, takes each message (a code and bytes) during that
// thread's message wait and answers the sender at once; once the sender has
// confirmed that the answer came in time, it hands the message to its
// handler. A sender of another user is refused unheard. Closing
// (destroying) the listener closes the channel.
class ChannelListener {
public:
    virtual ~ChannelListener() = default;
};
using ChannelHandler = std::function<void(DWORD code, const std::string& bytes)>;
// Replaces a socket left behind by an ended process, so call it only while
// holding the named mutex of the same name. Null (and the last error) when
// the channel cannot be opened.
std::unique_ptr<ChannelListener> listenOnChannel(const char16_t* name, ChannelHandler handler);
// Sends one message and waits until the listener has taken it, not for its
// handler; false with ERROR_FILE_NOT_FOUND when nobody listens,
// ERROR_TIMEOUT when the listener did not take it within `timeoutMs`. The
// handler never runs for a message whose sending failed.
bool sendOnChannel(const char16_t* name, DWORD code, const std::string& bytes, DWORD timeoutMs);

// The language of the toolkit's own dialogs and texts (the file, folder and
// print dialogs, the standard buttons of message boxes), which otherwise
// follow the user's locale: a tag such as "de" or "de-ch"; null or empty
// gives back the language the process started with. Dialogs made
// afterwards speak it, where the toolkit's translations of it are
// installed. Process-wide (it sets the environment's LANGUAGE): call it
// before other threads start, as the program's start does.
void setToolkitLanguage(const char16_t* tag);

// Test hook: GetProcAddress answers no function of this name ("AlphaBlend",
// say), as on a system without it, until `hidden` is false again. Process-
// wide.
void hideExport(const char* name, bool hidden);

// Test hook: timeGetTime answers the monotonic milliseconds plus `offset`
// (modulo 2^32), so a test can put the wrap just ahead. Process-wide.
void setTimeGetTimeOffset(DWORD offset);

// Backend and test hook: marks the key down or up in the calling thread's
// key table (GetKeyState, GetAsyncKeyState). Codes outside 0 to 255 are
// ignored.
void setKeyDown(int virtualKey, bool down);

// ---- Mount table, icon and menu resources ----

// One line of /proc/self/mountinfo.
struct MountEntry {
    // The mount's id and that of the mount it sits on.
    unsigned id = 0;
    unsigned parentId = 0;
    // Where it is mounted, as this process sees it ("/", "/media/stick").
    std::string mountPoint;
    // The folder of the file system that is mounted there ("/" for a whole
    // file system; another folder for a bind mount or a subvolume).
    std::string root;
    std::string fileSystemType;
    // The device or share ("/dev/sda1", "server:/export"); pseudo file
    // systems give a free name.
    std::string source;
    unsigned major = 0;
    unsigned minor = 0;
    bool readOnly = false;
    // Listed by GetLogicalDriveStringsW.
    bool volume = false;
    // A later mount, not one of its parents, sits on the same point or on a
    // folder above it.
    bool hidden = false;
};

// Every entry of a mountinfo text, in its order; lines that do not parse are
// skipped. `homeFolder` (absolute) decides which mount counts as the home's
// volume.
std::vector<MountEntry> parseMountTable(std::string_view mountInfo, std::string_view homeFolder);

// The process's table as it is now (for a mount monitor: call again after a
// change). It is parsed again only when /proc/self/mountinfo reports a
// change or the test hook below is called; calls in between share one
// snapshot. Empty when /proc is not mounted. Any thread may call.
std::shared_ptr<const std::vector<MountEntry>> mountTableSnapshot();

// A copy of mountTableSnapshot().
std::vector<MountEntry> readMountTable();

// Test hook: the table is parsed from `text` instead of /proc/self/mountinfo
// while set, from the next call on; std::nullopt goes back to the real
// table. Process-wide.
void setMountInfoOverride(std::optional<std::string> text);

// A module's resources, as a resource section would hold them. The name is a
// MAKEINTRESOURCEW id or a text ("#101" is the id 101); a second
// registration of the same name replaces the first. Icons are the bytes of
// an icon file (icon directory and images).
bool registerIconResource(HINSTANCE__* module, const char16_t* name, const void* iconFile, size_t size);

// One item of a menu resource: a separator (MF_SEPARATOR), a command (its
// id and text) or a pop-up (MF_POPUP, text and children).
struct MenuTemplateItem {
    UINT flags = 0;
    UINT_PTR id = 0;
    std::u16string text;
    std::vector<MenuTemplateItem> children;
};
bool registerMenuResource(HINSTANCE__* module, const char16_t* name, const std::vector<MenuTemplateItem>& items);

// What an icon is drawn from: the icon's size in pixels, and the depth and
// bytes of the icon file's image chosen for that size (a PNG stream or a DIB
// without file header; it may have another size, the drawer scales it).
struct IconImage {
    int width = 0;
    int height = 0;
    int bitCount = 0;
    std::vector<uint8_t> bytes;
};
// False (and ERROR_INVALID_ICON_HANDLE) for anything but a live icon.
bool getIconImage(HICON__* icon, IconImage& image);
// A live icon of the layer's table; forged or destroyed values are not.
bool isIcon(HICON__* icon);

// Test hook: compares the mount table with the last look of the calling
// thread's mount monitor and sends the arrivals and removals to its
// top-level windows, as a change seen by the wait does. Nothing happens on
// a thread without top-level windows.
void checkMountChanges();

// Test hooks: the next `count` GlobalAlloc calls (or GlobalLock calls of a
// live block) of the calling thread fail as if memory had run out, with
// ERROR_NOT_ENOUGH_MEMORY; 0 ends the failures.
void failNextGlobalAllocs(int count);
void failNextGlobalLocks(int count);

// "sysname release" of uname(2), such as "Linux 6.1.0-18-amd64"; empty when
// uname fails.
std::u16string operatingSystemName();

// ---- Display ----

// Test hook: the cairo context of a device context that BeginPaint gave
// out, with its origin at the client area's corner and clipped to the part
// being painted; null for any other value and after EndPaint.
_cairo* paintCairoContext(HDC__* dc);

// Test hook: the X11 id of a top-level window's display window while it
// shows, else 0.
unsigned long nativeWindowId(HWND__* window);

// Shows a widget that another toolkit made (a tree control of a general
// GUI library, say) over the client area of a child window of the calling
// thread, as the built-in controls show theirs: the widget leaves its
// parent, the layer places it at the client rectangle, shows and hides it
// with the window, routes its pointer input to the window procedure and
// hands it on to GTK, gives it the GTK focus with the window's focus and the
// window the focus when GTK focuses the widget, and gives it every key but
// Tab while the window has the focus (the toolkit passes on what the program
// wants). The other toolkit keeps sizing, styling and destroying it to
// itself; the layer holds a reference until the widget is destroyed and
// takes it out of the window, unharmed, when the window is destroyed. Null
// ends the hosting. False for a window that is not a live child window of the
// calling thread.
bool hostForeignWidget(HWND__* window, _GtkWidget* widget);

// Makes a GTK window of another toolkit stand for one of our windows in
// that toolkit's window model (a hidden frame that the toolkit's dialogs
// take as their parent): every GTK window made transient for the stand-in
// is made transient for the top-level window of `window` instead when it is
// realized, so that it stays above ours. The layer keeps a reference to the
// stand-in until a null window ends the standing in. False for a stand-in
// that is no GtkWindow or a window that does not exist.
bool standInForWindow(_GtkWidget* standIn, HWND__* window);

// Brings a shown GTK window of another toolkit to the front and gives it the
// keyboard, as the layer's own windows get it when they show: at the
// server's time, which no earlier change of the focus is later than (the
// toolkits' own raise takes the last input's time, and a focus request
// older than the last change is ignored). False for a widget that is no
// realized GtkWindow.
bool presentForeignWindow(_GtkWidget* window);

// Whether a modal GTK window shows on the calling thread's display: a
// dialog of ours, of GTK itself or of another toolkit, run modally. When
// `notified` is not null, each of them posts `message` to it when it is
// hidden or destroyed (once a window, however often it is asked). False on a
// thread that is not the display's.
bool modalWindowShows(HWND__* notified, UINT message);

// A new pixel buffer of the icon at its size, for another toolkit on the
// display (the caller releases it with g_object_unref); null for no icon and
// for an image the display cannot show.
_GdkPixbuf* iconPixbuf(HICON__* icon);

// ---- Dropped files ----

// A drop handle (HDROP of shell32.h) of the paths, as the display makes for
// WM_DROPFILES: the point in the target's client coordinates, `nonClient`
// when the drop missed the client area. The receiver frees it with
// DragFinish.
HDROP__* makeDropHandle(const std::vector<std::u16string>& paths, POINT point, bool nonClient);

}
