#include "lumivex/shell/SingleInstance.h"

#include "winapi/kernel32.h"

#include <memory>
#include <optional>
#include <utility>

namespace lvx {

const char16_t singleInstanceName[] = u"{AF4039EC-61A1-43d8-ABA6-51E873A561EA}";

HANDLE instanceMutex = nullptr;

namespace {

std::unique_ptr<winapi::ChannelListener> commandLineListener;
// The latest command line that came while no window carried the property.
std::optional<std::string> waitingCommandLine;

// False when no window carries the property yet.
bool handToRunningWindow(const std::string& commandLine)
{
    return !EnumWindows(&findRunningInstanceProc, reinterpret_cast<LPARAM>(&commandLine));
}

}

void closeInstanceMutex()
{
    commandLineListener.reset();
    waitingCommandLine.reset();
    if (!instanceMutex)
        return;
    CloseHandle(instanceMutex);
    instanceMutex = nullptr;
}

EInstanceMutexResult createInstanceMutex()
{
    instanceMutex = CreateMutexW(nullptr, TRUE, singleInstanceName);
    if (!instanceMutex)
        return EInstanceMutexResult::failed;
    return GetLastError() == ERROR_ALREADY_EXISTS ? EInstanceMutexResult::alreadyRunning
                                                  : EInstanceMutexResult::first;
}

bool anotherInstanceRuns()
{
    if (instanceMutex)
        return false;
    const HANDLE probe = CreateMutexW(nullptr, FALSE, singleInstanceName);
    const bool taken = probe && GetLastError() == ERROR_ALREADY_EXISTS;
    if (probe)
        CloseHandle(probe);
    return taken;
}

BOOL findRunningInstanceProc(HWND window, LPARAM parameter)
{
    const auto handOverWindow = static_cast<HWND>(GetPropW(window, singleInstanceName));
    if (!handOverWindow)
        return TRUE;
    const auto* commandLine = reinterpret_cast<const std::string*>(parameter);
    COPYDATASTRUCT data{};
    data.dwData = 0;
    data.cbData = static_cast<DWORD>(commandLine->size());
    data.lpData = const_cast<char*>(commandLine->data());
    SendMessageW(handOverWindow, WM_COPYDATA, commandLineHandOverCode, reinterpret_cast<LPARAM>(&data));
    return FALSE;
}

bool listenForCommandLines()
{
    commandLineListener =
        winapi::listenOnChannel(singleInstanceName, [](DWORD code, const std::string& commandLine) {
            if (code == commandLineHandOverCode && !handToRunningWindow(commandLine))
                waitingCommandLine = commandLine;
        });
    return commandLineListener != nullptr;
}

void handOverWaitingCommandLine()
{
    if (waitingCommandLine && handToRunningWindow(*waitingCommandLine))
        waitingCommandLine.reset();
}

void keepCommandLineWaiting(const std::string& commandLine)
{
    if (!waitingCommandLine)
        waitingCommandLine = commandLine;
}

std::optional<std::string> takeWaitingCommandLine()
{
    return std::exchange(waitingCommandLine, std::nullopt);
}

EHandOverResult handOverCommandLine(const std::string& commandLine, DWORD timeoutMs)
{
    if (winapi::sendOnChannel(singleInstanceName, commandLineHandOverCode, commandLine, timeoutMs))
        return EHandOverResult::delivered;
    return GetLastError() == ERROR_FILE_NOT_FOUND ? EHandOverResult::nobodyListening : EHandOverResult::notAnswered;
}

}
