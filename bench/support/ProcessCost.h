// What a piece of work costs, measured the way a user's system sees it:
// wall time, CPU time and minor page faults, for this process's own work
// (with its peak resident memory) or for a pipeline of two programs (a | b)
// run as children.
#pragma once

#include <sched.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

extern char** environ;

namespace benchsupport {

struct SProcessCost {
    double wallSeconds = 0;
    double cpuSeconds = 0;
    int64_t minorFaults = 0;
    // Own work only: the most memory resident at once, above a baseline.
    int64_t peakBytes = 0;
};

// This process and every child it starts run on the core it runs on now
// (start the program under taskset to choose it).
inline void pinToCurrentCore()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    CPU_SET(sched_getcpu(), &set);
    sched_setaffinity(0, sizeof set, &set);
}

namespace detail {

inline double seconds(const timeval& time)
{
    return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_usec) / 1e6;
}

// A field of /proc/self/status in bytes ("VmRSS", "VmHWM").
inline int64_t statusBytes(const std::string& field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.compare(0, field.size() + 1, field + ":") == 0)
            return std::stoll(line.substr(field.size() + 1)) * 1024;
    }
    return 0;
}

}

// The memory this process holds resident now.
inline int64_t residentBytes()
{
    return detail::statusBytes("VmRSS");
}

// The work done by this process; its peak is counted above the baseline
// (residentBytes() at a quiet point, before the memory that the work's
// kind keeps between runs).
template <class Work>
SProcessCost measureOwnWork(Work work, int64_t baselineBytes)
{
    // Starts the peak (VmHWM) again at the memory resident now.
    std::ofstream("/proc/self/clear_refs") << "5";
    rusage before{};
    getrusage(RUSAGE_SELF, &before);
    const auto start = std::chrono::steady_clock::now();
    work();
    const auto end = std::chrono::steady_clock::now();
    rusage after{};
    getrusage(RUSAGE_SELF, &after);
    SProcessCost cost;
    cost.wallSeconds = std::chrono::duration<double>(end - start).count();
    cost.cpuSeconds = detail::seconds(after.ru_utime) + detail::seconds(after.ru_stime)
        - detail::seconds(before.ru_utime) - detail::seconds(before.ru_stime);
    cost.minorFaults = after.ru_minflt - before.ru_minflt;
    cost.peakBytes = detail::statusBytes("VmHWM") - baselineBytes;
    return cost;
}

// `first | second`, each a program and its arguments found on PATH (a
// child's peak memory cannot be told apart from this process's, whose
// memory it starts in); all zero when either cannot start or fails.
inline SProcessCost measurePipeline(std::vector<std::string> first, std::vector<std::string> second)
{
    const auto argvOf = [](std::vector<std::string>& arguments) {
        std::vector<char*> argv;
        for (std::string& argument : arguments)
            argv.push_back(argument.data());
        argv.push_back(nullptr);
        return argv;
    };
    std::vector<char*> firstArgv = argvOf(first);
    std::vector<char*> secondArgv = argvOf(second);
    int ends[2];
    if (pipe(ends) != 0)
        return {};
    const auto start = std::chrono::steady_clock::now();
    posix_spawn_file_actions_t writer;
    posix_spawn_file_actions_init(&writer);
    posix_spawn_file_actions_adddup2(&writer, ends[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&writer, ends[0]);
    posix_spawn_file_actions_addclose(&writer, ends[1]);
    posix_spawn_file_actions_t reader;
    posix_spawn_file_actions_init(&reader);
    posix_spawn_file_actions_adddup2(&reader, ends[0], STDIN_FILENO);
    posix_spawn_file_actions_addclose(&reader, ends[0]);
    posix_spawn_file_actions_addclose(&reader, ends[1]);
    pid_t children[2] = {0, 0};
    const bool started = posix_spawnp(&children[0], firstArgv[0], &writer, nullptr, firstArgv.data(), environ) == 0
        && posix_spawnp(&children[1], secondArgv[0], &reader, nullptr, secondArgv.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&writer);
    posix_spawn_file_actions_destroy(&reader);
    close(ends[0]);
    close(ends[1]);
    SProcessCost cost;
    bool succeeded = started;
    for (const pid_t child : children) {
        if (child == 0)
            continue;
        int status = 0;
        rusage usage{};
        if (wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
            succeeded = false;
        cost.cpuSeconds += detail::seconds(usage.ru_utime) + detail::seconds(usage.ru_stime);
        cost.minorFaults += usage.ru_minflt;
    }
    cost.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return succeeded ? cost : SProcessCost{};
}

}
