/*
 * Runs a program through CreateProcessW and keeps its process handle for later questions. The
 * constructor does the whole start: it builds and checks the command line, picks the working
 * folder and throws on failure, so a constructed object has a started process behind it. hasEnded
 * polls the handle, getExitCode relies on hasEnded, and the destructor closes the handle without
 * ending the process.
 */
#include "korvo/windows/ProcessImpl.h"
#include "korvo/windows/WideText.h"

#include "korvo/Errors.h"
#include "korvo/StringLocalizer.h"
#include "korvo/System.h"
#include "korvo/corewin32/Win32Error.h"
#include "winapi/kernel32.h"

#include <string>

namespace korvo::win32 {

namespace {

[[noreturn]] void throwStartError(DWORD code, const String& path)
{
    const String description = localize(String::fromLatin1Literal("korvo.win32.CProcess.CreateProcessFailed"),
                                        String::fromLatin1Literal("Error executing file '%FILE%': '%ERRORDESC%'."))
                                   .replace(String::fromLatin1Literal("%FILE%"), path);
    throwWin32Error(code, description);
}

}

CProcess::CProcess(const IURI* executable, const String& arguments, const OptionalFolder& workingFolder)
{
    if (!executable)
        throw CInvalidArgError(String::fromLatin1Literal("executable == null"),
                               String::fromLatin1Literal("CProcess"));
    const String path = uriToNativePath(executable, true);
    const std::u16string widePath = wideTextOf(path);
    // The path is quoted as it stands: a quote in it would end the program
    // name early and start another program.
    if (widePath.find(u'"') != std::u16string::npos)
        throwStartError(ERROR_INVALID_NAME, path);
    // The path C:\A B\x.exe with the argument /q gives "C:\A B\x.exe" /q. Without the quotes the
    // system could take C:\A for the program. The arguments are appended as they are, so the
    // caller quotes them.
    std::u16string commandLine = u"\"" + widePath + u"\"";
    if (arguments.isNotNull())
        commandLine += u" " + wideTextOf(arguments);
    // The system reads the line up to the first NUL: nothing may be cut off.
    if (commandLine.find(u'\0') != std::u16string::npos)
        throw CInvalidArgError(String::fromLatin1Literal("arguments contain a NUL character"),
                               String::fromLatin1Literal("CProcess"));

    std::u16string currentFolder;
    bool hasCurrentFolder = false;
    if (workingFolder && *workingFolder) {
        const String folderPath = uriToNativePath(workingFolder->get(), false);
        if (folderPath.isNotNull()) {
            currentFolder = wideTextOf(folderPath);
            hasCurrentFolder = true;
        }
    }

    STARTUPINFOW startupInfo{};
    startupInfo.cb = sizeof startupInfo;
    PROCESS_INFORMATION information{};
    // With no application name given, the system takes the program from the start of the line.
    // CreateProcessW may write into that line, hence the mutable data().
    if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        hasCurrentFolder ? currentFolder.c_str() : nullptr, &startupInfo, &information)) {
        const DWORD code = GetLastError();
        if (code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND)
            throwWin32Error(code);
        throwStartError(code, path);
    }
    m_processHandle = information.hProcess;
    // The thread handle is not needed, and each start would leak one if it stayed open.
    CloseHandle(information.hThread);
}

CProcess::~CProcess()
{
    if (m_processHandle)
        CloseHandle(m_processHandle);
}

bool CProcess::hasEnded()
{
    // A timeout of 0 asks for the state without waiting.
    return WaitForSingleObject(m_processHandle, 0) == WAIT_OBJECT_0;
}

// Gives -1 while the process runs. A program that exits with 0xFFFFFFFF reads as -1 too, so ask
// hasEnded to tell the two apart.
int32_t CProcess::getExitCode()
{
    if (!hasEnded())
        return -1;
    DWORD exitCode = 0;
    if (!GetExitCodeProcess(m_processHandle, &exitCode))
        throwWin32Error(GetLastError());
    return static_cast<int32_t>(exitCode);
}

HANDLE CProcess::getProcessHandle()
{
    return m_processHandle;
}

}
