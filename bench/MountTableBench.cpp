// The mount table: parsing generated tables of many mounts, and volume calls
// that each consult the table (the process's own, and a large fed one).
#include "winapi/kernel32.h"
#include "winapi/linux.h"

#include <benchmark/benchmark.h>
#include <string>

namespace {

constexpr const char* rootLine = "1 0 8:1 / / rw - ext4 /dev/sda1 rw\n";

std::string mountLine(int id, int parentId, const std::string& mountPoint)
{
    return std::to_string(id) + " " + std::to_string(parentId) + " 8:16 / " + mountPoint
        + " rw - ext4 /dev/sdb rw\n";
}

// `count` mounts on /data, each on the one before.
std::string stackedMounts(int count)
{
    std::string text = rootLine;
    for (int i = 0; i < count; ++i)
        text += mountLine(i + 2, i == 0 ? 1 : i + 1, "/data");
    return text;
}

// `count` mounts: own folders, a few shared folders stacked, mounts inside
// earlier ones, and mounts over the folder that holds the shared ones.
std::string scatteredMounts(int count)
{
    std::string text = rootLine;
    for (int i = 0; i < count; ++i) {
        const int id = i + 2;
        switch (i % 4) {
        case 0:
            text += mountLine(id, 1, "/mnt/disk" + std::to_string(i));
            break;
        case 1:
            text += mountLine(id, 1, "/srv/shared/" + std::to_string(i % 7));
            break;
        case 2:
            text += mountLine(id, id - 2, "/mnt/disk" + std::to_string(i - 2) + "/inner");
            break;
        default:
            text += mountLine(id, 1, i % 3 == 0 ? "/srv" : "/srv/shared");
            break;
        }
    }
    return text;
}

void parseStackedMounts(benchmark::State& state)
{
    const std::string text = stackedMounts(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(winapi::parseMountTable(text, "/home/user"));
}
BENCHMARK(parseStackedMounts)->Arg(250)->Arg(500)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond);

void parseScatteredMounts(benchmark::State& state)
{
    const std::string text = scatteredMounts(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(winapi::parseMountTable(text, "/home/user"));
}
BENCHMARK(parseScatteredMounts)->Arg(250)->Arg(500)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond);

void driveStringsOfTheProcessTable(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(GetLogicalDriveStringsW(0, nullptr));
}
BENCHMARK(driveStringsOfTheProcessTable)->Unit(benchmark::kMicrosecond);

void driveTypeOnAFedStackedTable(benchmark::State& state)
{
    winapi::setMountInfoOverride(stackedMounts(static_cast<int>(state.range(0))));
    for (auto _ : state)
        benchmark::DoNotOptimize(GetDriveTypeW(u"/data/"));
    winapi::setMountInfoOverride(std::nullopt);
}
BENCHMARK(driveTypeOnAFedStackedTable)->Arg(2000)->Unit(benchmark::kMicrosecond);

}

BENCHMARK_MAIN();
