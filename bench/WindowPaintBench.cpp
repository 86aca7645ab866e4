// The layer's windows on the display, under Xvfb (scripts/with-xvfb):
// - the latency from a post on another thread to the handler, while GTK is
//   idle (median and 99th percentile of 1,000 posts);
// - a 1920 x 1080 window of our class repainted through WM_PAINT, against
//   a cairo fill of a surface of the same size;
// - the CPU that an idle program with one shown window uses over 10 s.
#include "support/MessageLoop.h"
#include "winapi/linux.h"
#include "winapi/user32.h"

#include <algorithm>
#include <atomic>
#include <benchmark/benchmark.h>
#include <cairo.h>
#include <chrono>
#include <gdk/gdk.h>
#include <sys/resource.h>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

std::atomic<int64_t> handledAt{0};
int paints = 0;

int64_t now()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch()).count();
}

LRESULT benchProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_APP) {
        handledAt = now();
        return 0;
    }
    if (message == WM_PAINT) {
        PAINTSTRUCT paint{};
        cairo_t* cairo = winapi::paintCairoContext(BeginPaint(window, &paint));
        if (cairo) {
            cairo_set_source_rgb(cairo, (paints % 7) / 7.0, 0.5, 0.25);
            cairo_paint(cairo);
        }
        ++paints;
        EndPaint(window, &paint);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

class BenchWindow {
public:
    BenchWindow(int width, int height)
    {
        WNDCLASSEXW windowClass{};
        windowClass.cbSize = sizeof windowClass;
        windowClass.lpfnWndProc = benchProcedure;
        windowClass.lpszClassName = u"Bench.Window";
        RegisterClassExW(&windowClass);
        m_window = CreateWindowExW(0, u"Bench.Window", u"bench", WS_POPUP | WS_VISIBLE, 0, 0, width, height, nullptr,
                                   nullptr, nullptr, nullptr);
        benchsupport::runMessagesFor(std::chrono::milliseconds(300));
    }
    ~BenchWindow()
    {
        DestroyWindow(m_window);
        UnregisterClassW(u"Bench.Window", nullptr);
    }
    BenchWindow(const BenchWindow&) = delete;
    BenchWindow& operator=(const BenchWindow&) = delete;

    HWND handle() const { return m_window; }

private:
    HWND m_window = nullptr;
};

void postToHandlerLatency(benchmark::State& state)
{
    BenchWindow window(200, 200);
    constexpr int posts = 1000;
    std::vector<double> latencies;
    latencies.reserve(posts);
    for (auto _ : state) {
        std::atomic<bool> done{false};
        std::thread poster([&] {
            for (int i = 0; i < posts; ++i) {
                handledAt = 0;
                const int64_t sent = now();
                PostMessageW(window.handle(), WM_APP, 0, 0);
                while (handledAt == 0)
                    std::this_thread::yield();
                latencies.push_back(static_cast<double>(handledAt - sent) / 1000.0);
            }
            done = true;
            PostMessageW(window.handle(), WM_NULL, 0, 0);
        });
        MSG message{};
        while (!done && GetMessageW(&message, nullptr, 0, 0) > 0)
            DispatchMessageW(&message);
        poster.join();
    }
    std::sort(latencies.begin(), latencies.end());
    state.counters["median_us"] = latencies[latencies.size() / 2];
    state.counters["p99_us"] = latencies[latencies.size() * 99 / 100];
}
BENCHMARK(postToHandlerLatency)->Iterations(1)->Unit(benchmark::kMillisecond);

void repaintThroughWmPaint(benchmark::State& state)
{
    BenchWindow window(1920, 1080);
    for (auto _ : state) {
        RedrawWindow(window.handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        // Until the X server has drawn it: its drawing is asynchronous.
        gdk_display_sync(gdk_display_get_default());
    }
    state.counters["paints"] = paints;
}
BENCHMARK(repaintThroughWmPaint)->Iterations(100)->Unit(benchmark::kMillisecond);

void cairoFillOfTheSameSurface(benchmark::State& state)
{
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 1920, 1080);
    cairo_t* cairo = cairo_create(surface);
    int fills = 0;
    for (auto _ : state) {
        cairo_set_source_rgb(cairo, (fills++ % 7) / 7.0, 0.5, 0.25);
        cairo_paint(cairo);
        cairo_surface_flush(surface);
    }
    cairo_destroy(cairo);
    cairo_surface_destroy(surface);
}
BENCHMARK(cairoFillOfTheSameSurface)->Iterations(100)->Unit(benchmark::kMillisecond);

double cpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
        + static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

void idleWithOneWindow(benchmark::State& state)
{
    BenchWindow window(400, 300);
    double percent = 0;
    for (auto _ : state) {
        const double before = cpuSeconds();
        benchsupport::runMessagesFor(std::chrono::seconds(10));
        percent = (cpuSeconds() - before) / 10.0 * 100.0;
    }
    state.counters["cpu_percent_of_a_core"] = percent;
}
BENCHMARK(idleWithOneWindow)->Iterations(1)->Unit(benchmark::kSecond);

}

BENCHMARK_MAIN();
