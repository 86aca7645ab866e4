// A child process started with CreateProcessW. The object holds the process
// handle and closes it when it goes; that leaves the process running (the
// platform layer reaps it once it ends). Any thread may ask it.
#pragma once

#include "korvo/Object.h"
#include "korvo/Process.h"
#include "korvo/String.h"
#include "korvo/URI.h"
#include "winapi/base.h"

namespace korvo::win32 {

class IWin32Process : public virtual IProcess {
public:
    virtual HANDLE getProcessHandle() = 0;
};

class CProcess : public CObject, public IWin32Process {
public:
    // Starts the executable of `executable` with the command line of its
    // quoted path and, unless `arguments` is the null string, a blank and
    // the arguments as given. The working folder, when given, is the child's
    // current folder. A missing executable throws CFileNotFoundError without
    // a URI; any other failure a CError naming the path and the system's
    // message.
    CProcess(const IURI* executable, const String& arguments, const OptionalFolder& workingFolder);
    ~CProcess() override;
    CProcess(const CProcess&) = delete;
    CProcess& operator=(const CProcess&) = delete;

    bool hasEnded() override;
    int32_t getExitCode() override;
    HANDLE getProcessHandle() override;

private:
    HANDLE m_processHandle = nullptr;
};

}
