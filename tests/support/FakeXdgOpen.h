// A fake xdg-open first on PATH for one test: it writes its argument count
// and each argument in brackets into a named pipe; reading the pipe waits
// until it has run. Read only when a run is expected.
#pragma once

#include "support/FileText.h"
#include "support/ScopedEnvironment.h"
#include "support/TemporaryFolder.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <sys/stat.h>

namespace testsupport {

class CFakeXdgOpen {
public:
    CFakeXdgOpen()
    {
        std::filesystem::create_directory(m_folder.file("bin"));
        const std::string script = m_folder.file("bin/xdg-open");
        std::ofstream(script) << "#!/bin/sh\n"
                                 "{ printf '%s\\n' \"$#\"; for a in \"$@\"; do printf '[%s]\\n' \"$a\"; done;"
                                 " printf 'cwd=%s\\n' \"$(pwd -P)\"; } > \"$KORVO_TEST_RECORD\"\n";
        if (::chmod(script.c_str(), 0755) != 0 || ::mkfifo(m_record.c_str(), 0600) != 0)
            throw std::runtime_error("cannot make the fake xdg-open");
    }

    // "<count>\n[<argument>]\n...cwd=<folder>\n" of the next run.
    std::string readRecord() const { return readText(m_record); }

    const TemporaryFolder& folder() const { return m_folder; }

private:
    static std::string currentPath()
    {
        const char* path = std::getenv("PATH");
        return path ? path : "/usr/bin:/bin";
    }

    TemporaryFolder m_folder;
    std::string m_record = m_folder.file("record");
    ScopedEnvironment m_recordVariable{"KORVO_TEST_RECORD", m_record};
    ScopedEnvironment m_path{"PATH", m_folder.file("bin") + ":" + currentPath()};
};

}
