// The log of one run: "log.txt" in the user data folder, or "log_" + a
// random upper-case hexadecimal number + ".txt" when another process holds
// that file, up to 100 names. The file is emptied at the start, so it holds
// the current run only, and stays locked against other processes while the
// run lasts; others may read it. Every channel is written to it; the first
// entry tells the program version, the system and its memory.
#pragma once

#include "korvo/P.h"
#include "korvo/TextFileLog.h"
#include "korvo/URI.h"
#include "winapi/kernel32.h"

namespace lvx {

class CRunLog {
public:
    // Throws the error of the last attempt when no name can be used.
    CRunLog(const korvo::IURI& folder, const korvo::String& versionText);
    ~CRunLog();
    CRunLog(const CRunLog&) = delete;
    CRunLog& operator=(const CRunLog&) = delete;

    korvo::P<korvo::IURI> getURI() const { return m_uri; }

private:
    // Takes the file for this run; false when another process holds it.
    bool claim(const korvo::IURI& file);
    void writeHeader(const korvo::String& versionText);

    korvo::P<korvo::IURI> m_uri;
    HANDLE m_lock = INVALID_HANDLE_VALUE;
    korvo::P<korvo::CTextFileLog> m_log;
};

}
