// Starting the program until its main window is shown with the shipped
// skin, against starting a program that shows an empty GTK window of the
// same size: both as new processes on the display (run under Xvfb), each
// timed from the start of the process to the map of its first top-level
// window of at least 300 x 300 pixels. The program runs with a private home
// (its skin chosen, so no appearance dialog comes first) whose settings a
// first run made, so every timed run is a usual start. The repetitions of
// the two sides are interleaved at random, so that both meet the same load
// of the machine.
#include "korvo/windows/RegistryFunctions.h"
#include "support/MedianReporter.h"

#include <X11/Xlib.h>
#include <benchmark/benchmark.h>
#include <gtk/gtk.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int smallestMainWindow = 300;
constexpr const char* emptyWindowArgument = "--empty-gtk-window";

// The empty window's side of the comparison.
int showEmptyWindow(int argc, char** argv)
{
    gtk_init(&argc, &argv);
    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_default_size(GTK_WINDOW(window), 1000, 700);
    gtk_widget_show_all(window);
    gtk_main();
    return 0;
}

std::string selfPath()
{
    return fs::read_symlink("/proc/self/exe").string();
}

// A home of its own for the program: settings, data and runtime folders.
class CPrivateHome {
public:
    CPrivateHome()
    {
        std::string pattern = (fs::temp_directory_path() / "lumivex-start-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            throw std::runtime_error("cannot create a temporary folder");
        m_root = pattern;
        for (const char* folder : {"config", "data", "cache", "runtime", "registry", "Pictures"})
            fs::create_directories(m_root / folder);
        fs::permissions(m_root / "runtime", fs::perms::owner_all, fs::perm_options::replace);
        chooseSkin();
    }
    ~CPrivateHome()
    {
        std::error_code ignored;
        fs::remove_all(m_root, ignored);
    }
    CPrivateHome(const CPrivateHome&) = delete;
    CPrivateHome& operator=(const CPrivateHome&) = delete;

    std::vector<std::string> environment() const
    {
        std::vector<std::string> entries;
        for (char** entry = environ; *entry; ++entry) {
            const std::string text = *entry;
            if (!text.starts_with("HOME=") && !text.starts_with("XDG_") && !text.starts_with("KORVO_REGISTRY_DIR="))
                entries.push_back(text);
        }
        entries.push_back("HOME=" + m_root.string());
        entries.push_back("XDG_CONFIG_HOME=" + (m_root / "config").string());
        entries.push_back("XDG_DATA_HOME=" + (m_root / "data").string());
        entries.push_back("XDG_CACHE_HOME=" + (m_root / "cache").string());
        entries.push_back("XDG_RUNTIME_DIR=" + (m_root / "runtime").string());
        entries.push_back("KORVO_REGISTRY_DIR=" + (m_root / "registry").string());
        return entries;
    }

private:
    void chooseSkin() const
    {
        const std::string registry = (m_root / "registry").string();
        setenv("KORVO_REGISTRY_DIR", registry.c_str(), 1);
        const std::u16string skin = u"Daylight";
        const bool written = korvo::win32::writeCurrentUserRegistryValue(
            u"Software\\Quillomar\\Quillomar Lumivex 3", u"skin", REG_SZ,
            reinterpret_cast<const BYTE*>(skin.c_str()), static_cast<DWORD>((skin.size() + 1) * sizeof(char16_t)));
        unsetenv("KORVO_REGISTRY_DIR");
        if (!written)
            throw std::runtime_error("cannot choose the skin");
    }

    fs::path m_root;
};

// Starts processes and waits for their main windows on the display.
class CWindowWatch {
public:
    CWindowWatch() : m_display(XOpenDisplay(nullptr))
    {
        if (!m_display)
            throw std::runtime_error("no display: run under scripts/with-xvfb");
        XSelectInput(m_display, DefaultRootWindow(m_display), SubstructureNotifyMask);
        XSync(m_display, False);
    }
    ~CWindowWatch() { XCloseDisplay(m_display); }
    CWindowWatch(const CWindowWatch&) = delete;
    CWindowWatch& operator=(const CWindowWatch&) = delete;

    // Seconds from the start of the process to the map of its main window;
    // the process is ended afterwards.
    double timeToWindow(const std::vector<std::string>& arguments, const std::vector<std::string>& environment)
    {
        drainEvents();
        std::vector<char*> argv;
        for (const std::string& argument : arguments)
            argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        std::vector<char*> envp;
        for (const std::string& entry : environment)
            envp.push_back(const_cast<char*>(entry.c_str()));
        envp.push_back(nullptr);
        const Clock::time_point start = Clock::now();
        pid_t child = 0;
        if (posix_spawn(&child, argv[0], nullptr, nullptr, argv.data(), envp.data()) != 0)
            throw std::runtime_error("cannot start " + arguments[0]);
        const bool shown = waitForMainWindow(child);
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        kill(child, SIGTERM);
        int status = 0;
        waitpid(child, &status, 0);
        if (!shown)
            throw std::runtime_error(arguments[0] + " showed no window");
        return seconds;
    }

private:
    void drainEvents()
    {
        XEvent event;
        while (XPending(m_display))
            XNextEvent(m_display, &event);
    }

    bool waitForMainWindow(pid_t child)
    {
        const Clock::time_point deadline = Clock::now() + std::chrono::seconds(30);
        while (Clock::now() < deadline) {
            while (XPending(m_display)) {
                XEvent event;
                XNextEvent(m_display, &event);
                if (event.type != MapNotify || event.xmap.override_redirect)
                    continue;
                XWindowAttributes attributes{};
                if (XGetWindowAttributes(m_display, event.xmap.window, &attributes)
                    && attributes.width >= smallestMainWindow && attributes.height >= smallestMainWindow)
                    return true;
            }
            int status = 0;
            if (waitpid(child, &status, WNOHANG) == child)
                return false;
            XFlush(m_display);
            usleep(1000);
        }
        return false;
    }

    Display* m_display;
};

std::string programPath()
{
    return (fs::path(selfPath()).parent_path() / "lumivex").string();
}

CWindowWatch& watch()
{
    static CWindowWatch instance;
    return instance;
}

const CPrivateHome& programHome()
{
    static CPrivateHome home;
    static const bool firstRun = (watch().timeToWindow({programPath()}, home.environment()), true);
    (void)firstRun;
    return home;
}

void BM_ProgramToMainWindow(benchmark::State& state)
{
    const std::vector<std::string> environment = programHome().environment();
    for (auto _ : state)
        state.SetIterationTime(watch().timeToWindow({programPath()}, environment));
}
BENCHMARK(BM_ProgramToMainWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);

void BM_EmptyGtkWindow(benchmark::State& state)
{
    const std::vector<std::string> environment = programHome().environment();
    for (auto _ : state)
        state.SetIterationTime(watch().timeToWindow({selfPath(), emptyWindowArgument}, environment));
}
BENCHMARK(BM_EmptyGtkWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);

}

int main(int argc, char** argv)
{
    if (argc > 1 && std::string(argv[1]) == emptyWindowArgument)
        return showEmptyWindow(argc, argv);
    // Flags given on the command line come later and win.
    static char interleaved[] = "--benchmark_enable_random_interleaving=true";
    std::vector<char*> arguments(argv, argv + argc);
    arguments.insert(arguments.begin() + 1, interleaved);
    int count = static_cast<int>(arguments.size());
    arguments.push_back(nullptr);
    benchmark::Initialize(&count, arguments.data());
    benchsupport::CMedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double program = reporter.median("BM_ProgramToMainWindow");
    const double empty = reporter.median("BM_EmptyGtkWindow");
    if (program > 0)
        std::printf("start-up to the shown main window: %.0f ms (target <= 1500 ms, %s)\n", program,
                    program <= 1500 ? "met" : "missed");
    if (program > 0 && empty > 0)
        benchsupport::printRatio("BM_ProgramToMainWindow", "BM_EmptyGtkWindow", program / empty, 3.0);
    benchmark::Shutdown();
    return 0;
}
