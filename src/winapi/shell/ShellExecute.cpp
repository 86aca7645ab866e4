// Opening documents and addresses with the desktop's handler, xdg-open.
//
// The child is started with posix_spawnp and an argument array, never through
// a shell, so no character of the name can change what runs. A detached
// thread reaps it.
#include "winapi/shell32.h"
#include "winapi/support/NativePath.h"

#include <cerrno>
#include <csignal>
#include <spawn.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <system_error>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace {

// Any value above 32 means success.
constexpr uintptr_t successResult = 42;

// Sets the last error together with the returned code, so that each exit of ShellExecuteW leaves
// both in step.
HINSTANCE result(uintptr_t value, DWORD lastError)
{
    SetLastError(lastError);
    return reinterpret_cast<HINSTANCE>(value);
}

bool isEmpty(LPCWSTR text)
{
    return !text || !*text;
}

bool isOpenVerb(LPCWSTR verb)
{
    if (!verb)
        return true;
    const char16_t open[] = u"open";
    // The 0x20 bit folds ASCII capitals, so "OPEN" matches. A terminator turns into 0x20, which
    // matches no letter, so the loop never reads beyond the end of a shorter verb.
    for (size_t i = 0; i < 4; ++i)
        if ((verb[i] | 0x20) != open[i])
            return false;
    return verb[4] == 0;
}

// "scheme:..." as an address, everything else as a path.
bool isAddress(const std::string& text)
{
    if (text.empty() || !((text[0] | 0x20) >= 'a' && (text[0] | 0x20) <= 'z'))
        return false;
    for (size_t i = 1; i < text.size(); ++i) {
        const char c = text[i];
        // At least two characters must precede the colon: "file:" is an address, but "c:" counts
        // as a path.
        if (c == ':')
            return i > 1;
        const bool schemeChar =
            ((c | 0x20) >= 'a' && (c | 0x20) <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
        if (!schemeChar)
            return false;
    }
    return false;
}

void reapLater(pid_t child)
{
    // The child's id is captured by value because the detached thread outlives this call.
    const auto reap = [child] {
        int status = 0;
        // A signal may interrupt the wait, so it is repeated until the child is collected or a
        // real error occurs.
        while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
    };
    try {
        std::thread(reap).detach();
    } catch (const std::system_error&) {
        // No thread: at least collect it if it has ended already.
        int status = 0;
        ::waitpid(child, &status, WNOHANG);
    }
}

}

HINSTANCE WINAPI ShellExecuteW(HWND, LPCWSTR operation, LPCWSTR file, LPCWSTR parameters, LPCWSTR directory, int)
{
    // Only opening is supported, and with no parameters; a null verb means open.
    if (!isOpenVerb(operation) || !isEmpty(parameters))
        return result(SE_ERR_NOASSOC, ERROR_INVALID_PARAMETER);
    if (isEmpty(file))
        return result(SE_ERR_FNF, ERROR_FILE_NOT_FOUND);
    const auto text = winapi::utf8FromUtf16(file);
    if (!text)
        return result(SE_ERR_FNF, ERROR_INVALID_NAME);
    std::string folder;
    if (!isEmpty(directory)) {
        const auto path = winapi::nativePathFromWide(directory);
        if (!path)
            return result(SE_ERR_PNF, ERROR_PATH_NOT_FOUND);
        folder = *path;
    }
    std::string argument = *text;
    if (!isAddress(argument)) {
        // The child starts in the folder, so a relative name is checked against it here while the
        // argument stays relative. With folder "/data" and file "a.txt", "/data/a.txt" is tested
        // and "a.txt" is passed.
        const std::string local = argument[0] == '/' || folder.empty() ? argument : folder + "/" + argument;
        struct stat info {};
        if (::stat(local.c_str(), &info) != 0)
            return result(errno == ENOENT ? SE_ERR_FNF : SE_ERR_PNF,
                          errno == ENOENT ? ERROR_FILE_NOT_FOUND : ERROR_PATH_NOT_FOUND);
        // Never taken for an option.
        if (argument[0] == '-')
            argument = "./" + argument;
    }

    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    posix_spawn_file_actions_init(&actions);
    posix_spawnattr_init(&attributes);
    // Only the child changes directory; this process keeps its own.
    if (!folder.empty())
        posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    sigset_t signals;
    sigemptyset(&signals);
    // The mask must be stored while the set is still empty, because the same set then receives
    // SIGPIPE. The child starts with no signal blocked and with SIGPIPE at its default, even if
    // this process ignores it.
    posix_spawnattr_setsigmask(&attributes, &signals);
    sigaddset(&signals, SIGPIPE);
    posix_spawnattr_setsigdefault(&attributes, &signals);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    std::string program = "xdg-open";
    char* arguments[] = {program.data(), argument.data(), nullptr};
    pid_t child = 0;
    // posix_spawnp returns the error number itself and does not report it through errno.
    const int error = ::posix_spawnp(&child, program.c_str(), &actions, &attributes, arguments, environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0)
        return result(error == ENOMEM ? SE_ERR_OOM : SE_ERR_NOASSOC, ERROR_FILE_NOT_FOUND);
    reapLater(child);
    // Success means that xdg-open was started, not that it managed to open the document.
    return result(successResult, ERROR_SUCCESS);
}
