/*
 * Runs a helper program and polls for its end until a time limit. Failures are not reported to the
 * caller, and the calling thread is blocked meanwhile.
 */
#include "lumivex/shell/services/DesktopTool.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>

extern char** environ;

namespace lvx {

namespace {

constexpr auto timeLimit = std::chrono::seconds(10);
constexpr auto pollInterval = std::chrono::milliseconds(20);

// waitpid gives 0 while the child runs, its id once it is reaped and -1 on an error. An error
// other than EINTR counts as ended, so the caller does not poll on for a child it cannot wait for.
bool hasEnded(pid_t child)
{
    int status = 0;
    pid_t result = 0;
    do {
        result = ::waitpid(child, &status, WNOHANG);
    } while (result < 0 && errno == EINTR);
    return result != 0;
}

}

void runDesktopTool(const std::vector<std::string>& arguments)
{
    if (arguments.empty())
        return;
    // The argument vector wants writable char pointers; the copies own that memory and must
    // outlive the spawn.
    std::vector<std::string> copies(arguments);
    std::vector<char*> argv;
    for (std::string& argument : copies)
        argv.push_back(argument.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Quiet: the tools' messages are no concern of the user here.
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    // The error comes back as the result, not in errno.
    const int error = ::posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0)
        return;
    const auto deadline = std::chrono::steady_clock::now() + timeLimit;
    while (!hasEnded(child)) {
        if (std::chrono::steady_clock::now() >= deadline) {
            ::kill(child, SIGKILL);
            int status = 0;
            // The killed child must still be reaped, or it would stay as a zombie.
            while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
            }
            return;
        }
        std::this_thread::sleep_for(pollInterval);
    }
}

}
