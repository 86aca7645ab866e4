// CreateProcessW over posix_spawn. Each child gets a detached reaper thread
// that waits for it and signals its process and thread objects, so an ended
// child never lingers as a zombie, whether or not its handles are still open.
#include "winapi/kernel32.h"
#include "winapi/support/ErrnoMapping.h"
#include "winapi/support/NativePath.h"
#include "winapi/threads/CommandLine.h"
#include "winapi/threads/ProcessObject.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <memory>
#include <new>
#include <optional>
#include <spawn.h>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <sys/wait.h>
#include <system_error>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

using winapi::ProcessObject;
using winapi::ThreadObject;

BOOL failProcessCall(DWORD code)
{
    SetLastError(code);
    return FALSE;
}

bool isRunnableFile(const std::string& path)
{
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

// A program name without "/" along PATH. Only absolute entries count, so the
// current folder is never searched.
std::optional<std::string> searchPath(const std::string& name)
{
    const char* variable = std::getenv("PATH");
    std::string_view entries = variable ? variable : "/usr/local/bin:/usr/bin:/bin";
    while (!entries.empty()) {
        const size_t colon = entries.find(':');
        const std::string_view entry = entries.substr(0, colon);
        entries = colon == std::string_view::npos ? std::string_view() : entries.substr(colon + 1);
        if (entry.empty() || entry.front() != '/')
            continue;
        std::string candidate(entry);
        candidate += '/';
        candidate += name;
        if (isRunnableFile(candidate))
            return candidate;
    }
    return std::nullopt;
}

// A relative path made absolute against this program's current folder, as
// the child may start in another one.
std::optional<std::string> absolutePath(std::optional<std::string> path)
{
    if (!path || path->empty() || path->front() == '/')
        return path;
    std::vector<char> folder(256);
    while (!::getcwd(folder.data(), folder.size())) {
        if (errno != ERANGE) {
            winapi::setLastErrorFromErrno(errno);
            return std::nullopt;
        }
        folder.resize(folder.size() * 2);
    }
    return std::string(folder.data()) + "/" + *path;
}

// The program's native path, or nothing with the last error set.
std::optional<std::string> programPath(const std::u16string& program, bool search)
{
    if (!search || program.find(u'/') != std::u16string::npos)
        return absolutePath(winapi::nativePathFromWide(program.c_str()));
    const auto name = winapi::utf8FromUtf16(program.c_str());
    if (!name) {
        SetLastError(ERROR_INVALID_NAME);
        return std::nullopt;
    }
    auto found = name->empty() ? std::nullopt : searchPath(*name);
    if (!found)
        SetLastError(ERROR_FILE_NOT_FOUND);
    return found;
}

DWORD exitCodeOf(int status)
{
    if (WIFEXITED(status))
        return static_cast<DWORD>(WEXITSTATUS(status));
    if (WIFSIGNALED(status))
        return 128u + static_cast<DWORD>(WTERMSIG(status));
    return 1;
}

// Blocks until `pid` has ended; its exit code, or 1 when another waiter of
// the program took the status first.
DWORD waitForExit(pid_t pid)
{
    int status = 0;
    pid_t result = 0;
    do {
        result = ::waitpid(pid, &status, 0);
    } while (result < 0 && errno == EINTR);
    return result == pid ? exitCodeOf(status) : 1;
}

void reap(std::shared_ptr<ProcessObject> process, std::shared_ptr<ThreadObject> thread)
{
    const DWORD exitCode = waitForExit(process->pid());
    thread->finish(exitCode);
    process->finish(exitCode);
}

// Ends a child that was started but cannot be handed out.
BOOL abandon(pid_t pid, DWORD error)
{
    ::kill(pid, SIGKILL);
    waitForExit(pid);
    return failProcessCall(error);
}

class SpawnSettings {
public:
    SpawnSettings()
    {
        posix_spawn_file_actions_init(&m_actions);
        posix_spawnattr_init(&m_attributes);
        // The child starts with no blocked signals and every signal at its
        // default, whatever this program ignores or catches.
        sigset_t none;
        sigset_t all;
        sigemptyset(&none);
        sigfillset(&all);
        posix_spawnattr_setsigmask(&m_attributes, &none);
        posix_spawnattr_setsigdefault(&m_attributes, &all);
        posix_spawnattr_setflags(&m_attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    }
    ~SpawnSettings()
    {
        posix_spawnattr_destroy(&m_attributes);
        posix_spawn_file_actions_destroy(&m_actions);
    }
    SpawnSettings(const SpawnSettings&) = delete;
    SpawnSettings& operator=(const SpawnSettings&) = delete;

    int changeFolder(const std::string& folder)
    {
        return posix_spawn_file_actions_addchdir_np(&m_actions, folder.c_str());
    }
    int closeInheritedDescriptors() { return posix_spawn_file_actions_addclosefrom_np(&m_actions, 3); }

    int spawn(pid_t& pid, const std::string& path, const std::vector<char*>& argv)
    {
        return posix_spawn(&pid, path.c_str(), &m_actions, &m_attributes, argv.data(), environ);
    }

private:
    posix_spawn_file_actions_t m_actions;
    posix_spawnattr_t m_attributes;
};

DWORD spawnErrorCode(int error, const std::string& path)
{
    if (error == ENOEXEC)
        return ERROR_BAD_EXE_FORMAT;
    if (error == ENOMEM || error == EAGAIN)
        return ERROR_NOT_ENOUGH_MEMORY;
    return winapi::win32ErrorFromErrno(error, path);
}

}

BOOL WINAPI CreateProcessW(LPCWSTR applicationName, LPWSTR commandLine, LPSECURITY_ATTRIBUTES, LPSECURITY_ATTRIBUTES,
                           BOOL inheritHandles, DWORD creationFlags, LPVOID environment, LPCWSTR currentDirectory,
                           LPSTARTUPINFOW startupInfo, LPPROCESS_INFORMATION processInformation)
{
    if ((!applicationName && !commandLine) || !startupInfo || !processInformation || creationFlags != 0
        || environment)
        return failProcessCall(ERROR_INVALID_PARAMETER);

    std::vector<std::u16string> arguments;
    if (commandLine)
        arguments = winapi::splitCommandLine(commandLine);
    const std::u16string program =
        applicationName ? std::u16string(applicationName) : winapi::programNameOf(commandLine);
    if (arguments.empty())
        arguments.push_back(program);
    const auto path = programPath(program, !applicationName);
    if (!path)
        return FALSE;

    std::vector<std::string> argumentTexts;
    // Arguments are bytes, like file names: a name's byte that is no UTF-8
    // (its lone unit) reaches the new process as that byte.
    for (const std::u16string& argument : arguments) {
        auto text = winapi::fileNameFromUtf16(argument.c_str());
        if (!text)
            return failProcessCall(ERROR_INVALID_PARAMETER);
        argumentTexts.push_back(std::move(*text));
    }
    std::vector<char*> argv;
    for (std::string& text : argumentTexts)
        argv.push_back(text.data());
    argv.push_back(nullptr);

    SpawnSettings settings;
    if (currentDirectory) {
        // Checked here, as a failed change in the child would look like a
        // missing program.
        const auto folder = winapi::nativePathFromWide(currentDirectory);
        struct stat info {};
        if (!folder || ::stat(folder->c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
            return failProcessCall(ERROR_DIRECTORY);
        if (const int error = settings.changeFolder(*folder))
            return failProcessCall(spawnErrorCode(error, {}));
    }
    if (!inheritHandles) {
        if (const int error = settings.closeInheritedDescriptors())
            return failProcessCall(spawnErrorCode(error, {}));
    }
    pid_t pid = 0;
    if (const int error = settings.spawn(pid, *path, argv))
        return failProcessCall(spawnErrorCode(error, *path));

    HANDLE processHandle = nullptr;
    HANDLE threadHandle = nullptr;
    bool reaperStarted = false;
    DWORD failure = ERROR_NOT_ENOUGH_MEMORY;
    try {
        auto process = std::make_shared<ProcessObject>(pid);
        auto thread = std::make_shared<ThreadObject>();
        processHandle = winapi::insertHandle(process);
        threadHandle = winapi::insertHandle(thread);
        if (processHandle && threadHandle) {
            std::thread(reap, std::move(process), std::move(thread)).detach();
            reaperStarted = true;
        } else {
            failure = ERROR_NO_SYSTEM_RESOURCES;
        }
    } catch (const std::bad_alloc&) {
    } catch (const std::system_error&) {
    }
    if (!reaperStarted) {
        if (processHandle)
            winapi::removeHandle(processHandle);
        if (threadHandle)
            winapi::removeHandle(threadHandle);
        return abandon(pid, failure);
    }
    processInformation->hProcess = processHandle;
    processInformation->hThread = threadHandle;
    processInformation->dwProcessId = static_cast<DWORD>(pid);
    processInformation->dwThreadId = static_cast<DWORD>(pid);
    SetLastError(ERROR_SUCCESS);
    return TRUE;
}

BOOL WINAPI GetExitCodeProcess(HANDLE process, LPDWORD exitCode)
{
    const auto object = winapi::lookupHandleAs<ProcessObject>(process, winapi::ObjectKind::process);
    if (!object)
        return FALSE;
    if (!exitCode)
        return failProcessCall(ERROR_INVALID_PARAMETER);
    *exitCode = object->exitCode();
    return TRUE;
}
