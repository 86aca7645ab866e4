// The program's top-level windows as the X server sees them, through a
// connection of the test's own: found by process and title, watched for
// being shown and for holding the keyboard, read back and closed through
// their close box.
#pragma once

#include "support/display/XErrorsIgnored.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>
#include <sys/types.h>
#include <thread>
#include <utility>
#include <vector>

namespace programtest {

struct SWindowPicture {
    int width = 0;
    int height = 0;
    // 0x00RRGGBB, row by row.
    std::vector<uint32_t> pixels;
};

class CProgramWindows {
public:
    CProgramWindows() : m_display(XOpenDisplay(nullptr))
    {
        if (!m_display)
            throw std::runtime_error("window tests need an X display: run them through scripts/with-xvfb");
        XSelectInput(m_display, DefaultRootWindow(m_display), SubstructureNotifyMask);
        XSync(m_display, False);
    }
    ~CProgramWindows() { XCloseDisplay(m_display); }
    CProgramWindows(const CProgramWindows&) = delete;
    CProgramWindows& operator=(const CProgramWindows&) = delete;

    // Looks at the windows shown since the last look and keeps the number of
    // those of the process (other test programs may show windows on the same
    // display meanwhile). Call it while the process runs: a window that is
    // gone can no longer tell its process.
    void collectShownWindowsOf(pid_t pid)
    {
        const displaytest::XErrorsIgnored windowsMayGo;
        XSync(m_display, False);
        while (XPending(m_display) > 0) {
            XEvent event;
            XNextEvent(m_display, &event);
            if (event.type == MapNotify && processOf(event.xmap.window) == pid)
                ++m_shownOfProcess;
        }
        XSync(m_display, False);
    }
    // The windows of the process shown since the connection was made.
    int countShownWindowsOf(pid_t pid)
    {
        collectShownWindowsOf(pid);
        return m_shownOfProcess;
    }

    // A shown top-level window of the process with the title; 0 when none
    // showed before the deadline.
    Window waitForWindow(pid_t pid, const std::string& title,
                         std::chrono::seconds deadline = std::chrono::seconds(120))
    {
        return waitForWindowOf([pid](pid_t shownBy) { return shownBy == pid; }, title, deadline);
    }
    // A shown top-level window with the title of a process that `wanted`
    // accepts (one the test did not start itself, say); 0 when none showed
    // before the deadline.
    Window waitForWindowOf(const std::function<bool(pid_t)>& wanted, const std::string& title,
                           std::chrono::seconds deadline = std::chrono::seconds(120))
    {
        const auto end = std::chrono::steady_clock::now() + deadline;
        for (;;) {
            if (const Window found = findWindow(wanted, title))
                return found;
            if (std::chrono::steady_clock::now() > end)
                return 0;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    }

    // The process that shows the window; 0 when it does not tell or is gone.
    pid_t processOf(Window window)
    {
        const std::vector<unsigned char> bytes = property(window, "_NET_WM_PID", XA_CARDINAL);
        if (bytes.size() < sizeof(long))
            return 0;
        long pid = 0;
        std::copy(bytes.begin(), bytes.begin() + sizeof pid, reinterpret_cast<unsigned char*>(&pid));
        return static_cast<pid_t>(pid);
    }

    // Waits until no shown top-level window of the process has the title;
    // false when one still shows at the deadline.
    bool waitUntilGone(pid_t pid, const std::string& title,
                       std::chrono::seconds deadline = std::chrono::seconds(120))
    {
        const auto end = std::chrono::steady_clock::now() + deadline;
        while (findWindow(pid, title)) {
            if (std::chrono::steady_clock::now() > end)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return true;
    }

    // Whether keys typed now reach the process: the X input focus is in one
    // of its top-level windows (no window manager runs: the keys go there,
    // and GTK hands them on to the process's modal dialog if one shows).
    bool keyboardGoesTo(pid_t pid)
    {
        ::Window focus = 0;
        int revert = 0;
        XGetInputFocus(m_display, &focus, &revert);
        const ::Window root = DefaultRootWindow(m_display);
        const displaytest::XErrorsIgnored windowsMayGo;
        ::Window toplevel = focus;
        while (toplevel != None && toplevel != PointerRoot && toplevel != root) {
            ::Window parentRoot = 0, parent = 0, *children = nullptr;
            unsigned count = 0;
            if (!XQueryTree(m_display, toplevel, &parentRoot, &parent, &children, &count)) {
                toplevel = None;
                break;
            }
            if (children)
                XFree(children);
            if (parent == root)
                break;
            toplevel = parent;
        }
        return toplevel != None && toplevel != PointerRoot && toplevel != root && processOf(toplevel) == pid;
    }

    // Waits until keys typed reach the process; false at the deadline.
    bool waitForKeyboard(pid_t pid, std::chrono::seconds deadline = std::chrono::seconds(120))
    {
        const auto end = std::chrono::steady_clock::now() + deadline;
        while (!keyboardGoesTo(pid)) {
            if (std::chrono::steady_clock::now() > end)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return true;
    }

    // As the window manager does for a click on the close box.
    void close(Window window)
    {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = window;
        event.xclient.message_type = XInternAtom(m_display, "WM_PROTOCOLS", False);
        event.xclient.format = 32;
        event.xclient.data.l[0] = static_cast<long>(XInternAtom(m_display, "WM_DELETE_WINDOW", False));
        event.xclient.data.l[1] = CurrentTime;
        XSendEvent(m_display, window, False, NoEventMask, &event);
        XFlush(m_display);
    }

    // The window's place on the screen; false when it is gone.
    bool screenRect(Window window, int& x, int& y, int& width, int& height)
    {
        XWindowAttributes attributes{};
        Window child = 0;
        const displaytest::XErrorsIgnored windowMayGo;
        const bool found = XGetWindowAttributes(m_display, window, &attributes)
            && XTranslateCoordinates(m_display, window, DefaultRootWindow(m_display), 0, 0, &x, &y, &child);
        width = attributes.width;
        height = attributes.height;
        return found;
    }

    // The window's pixels; none when it is gone.
    SWindowPicture picture(Window window)
    {
        SWindowPicture picture;
        const displaytest::XErrorsIgnored windowMayGo;
        XWindowAttributes attributes{};
        if (!XGetWindowAttributes(m_display, window, &attributes))
            return picture;
        XImage* image = XGetImage(m_display, window, 0, 0, static_cast<unsigned>(attributes.width),
                                  static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
        if (!image)
            return picture;
        picture.width = attributes.width;
        picture.height = attributes.height;
        for (int row = 0; row < picture.height; ++row) {
            for (int column = 0; column < picture.width; ++column)
                picture.pixels.push_back(static_cast<uint32_t>(XGetPixel(image, column, row) & 0xFFFFFFu));
        }
        XDestroyImage(image);
        return picture;
    }

    // The picture once two looks a moment apart agree (the program has
    // finished painting), or the last look at the deadline.
    SWindowPicture settledPicture(Window window, std::chrono::seconds deadline = std::chrono::seconds(60))
    {
        const auto end = std::chrono::steady_clock::now() + deadline;
        SWindowPicture last = picture(window);
        for (;;) {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            SWindowPicture next = picture(window);
            const bool settled = next.pixels == last.pixels;
            last = std::move(next);
            if (settled || std::chrono::steady_clock::now() > end)
                return last;
        }
    }

private:
    Window findWindow(pid_t pid, const std::string& title)
    {
        return findWindow([pid](pid_t shownBy) { return shownBy == pid; }, title);
    }
    Window findWindow(const std::function<bool(pid_t)>& wanted, const std::string& title)
    {
        Window root = 0, parent = 0;
        Window* children = nullptr;
        unsigned count = 0;
        if (!XQueryTree(m_display, DefaultRootWindow(m_display), &root, &parent, &children, &count))
            return 0;
        // A window listed may be gone by the time it is asked about.
        const displaytest::XErrorsIgnored windowsMayGo;
        Window found = 0;
        for (unsigned index = 0; index < count && !found; ++index) {
            XWindowAttributes attributes{};
            if (XGetWindowAttributes(m_display, children[index], &attributes) && attributes.map_state == IsViewable
                && titleOf(children[index]) == title && wanted(processOf(children[index])))
                found = children[index];
        }
        if (children)
            XFree(children);
        return found;
    }

    std::string titleOf(Window window)
    {
        const std::vector<unsigned char> bytes =
            property(window, "_NET_WM_NAME", XInternAtom(m_display, "UTF8_STRING", False));
        return {bytes.begin(), bytes.end()};
    }

    // The property's items as Xlib hands them out (32-bit items as longs);
    // none when the window is gone.
    std::vector<unsigned char> property(Window window, const char* name, Atom type)
    {
        const displaytest::XErrorsIgnored windowMayGo;
        Atom actualType = 0;
        int format = 0;
        unsigned long items = 0, after = 0;
        unsigned char* data = nullptr;
        std::vector<unsigned char> bytes;
        if (XGetWindowProperty(m_display, window, XInternAtom(m_display, name, False), 0, 1024, False, type,
                               &actualType, &format, &items, &after, &data)
                == Success
            && data && actualType == type) {
            const size_t itemSize = format == 32 ? sizeof(long) : static_cast<size_t>(format / 8);
            bytes.assign(data, data + items * itemSize);
        }
        if (data)
            XFree(data);
        return bytes;
    }

    Display* m_display;
    int m_shownOfProcess = 0;
};

// Saves the picture as a binary PPM file, for a person to look at.
inline void savePicture(const SWindowPicture& picture, const std::filesystem::path& file)
{
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary);
    out << "P6\n" << picture.width << " " << picture.height << "\n255\n";
    for (const uint32_t pixel : picture.pixels) {
        const char rgb[3] = {static_cast<char>(pixel >> 16), static_cast<char>(pixel >> 8),
                             static_cast<char>(pixel)};
        out.write(rgb, 3);
    }
}

}
