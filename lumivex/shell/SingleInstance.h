// One running instance per user. The first start owns the named mutex for
// its whole run and listens on a channel of the same name; a second start
// finds the mutex taken, sends its command line over the channel and ends.
// The first instance hands what arrives to the window that carries the
// hand-over property (the running main window), as WM_COPYDATA; what no
// window carried out when the run ends is handed on to the next run (a
// restart, or a new start once this one has ended). GUI thread.
#pragma once

#include "winapi/linux.h"
#include "winapi/user32.h"

#include <optional>
#include <string>

namespace lvx {

// The name of the mutex, of the channel and of the window property.
extern const char16_t singleInstanceName[];
// The wParam and channel code of the hand-over.
constexpr DWORD commandLineHandOverCode = 10001;

// The mutex of the first instance; null before it is made and after
// closeInstanceMutex.
extern HANDLE instanceMutex;
// Closes the command-line channel, then the mutex, and sets the mutex to
// null; nothing more when it is null. The channel goes first, so a process
// started next (a restart) never has its new channel removed by this one.
void closeInstanceMutex();

enum class EInstanceMutexResult {
    // This process owns the mutex now.
    first,
    // Another process owns it.
    alreadyRunning,
    // No mutex could be made (no usable runtime folder, say).
    failed,
};
// Creates the mutex and keeps its handle in instanceMutex (also when
// another process owns it: the handle is not closed on that path).
EInstanceMutexResult createInstanceMutex();

// The first instance: from now until closeInstanceMutex every command line
// that arrives is handed to the hand-over window; one that comes while no
// window carries the property (the start's dialogs show) waits, the latest
// replacing an earlier one. False (and the last error) when the channel
// cannot be opened.
bool listenForCommandLines();
// Hands the command line that waits to the window that carries the
// property now; nothing when none waits or still no window carries it.
void handOverWaitingCommandLine();
// A window that took a command line but will not carry it out (it closes)
// gives it back to wait; one that came later and waits already stays.
void keepCommandLineWaiting(const std::string& commandLine);
// The command line that waits, taken away; nothing when none waits. The
// end of the run hands it on to the next.
std::optional<std::string> takeWaitingCommandLine();

// EnumWindows procedure of the hand-over: the parameter points to the
// command line (a std::string). Sends it to the window held in the first
// window property it meets, then stops.
BOOL findRunningInstanceProc(HWND window, LPARAM parameter);

// Whether another process of the program runs: one that owns the mutex
// while this process does not. The own process never counts.
bool anotherInstanceRuns();

enum class EHandOverResult {
    // The first instance took the command line (it may still be busy
    // carrying it out).
    delivered,
    // Nobody listens: the first instance is just starting or ending.
    nobodyListening,
    // The first instance did not take it in time, or the channel broke; it
    // never carries this command line out.
    notAnswered,
};
// The second instance: sends the command line to the first and waits at
// most `timeoutMs` for it to be taken.
EHandOverResult handOverCommandLine(const std::string& commandLine, DWORD timeoutMs);

}
