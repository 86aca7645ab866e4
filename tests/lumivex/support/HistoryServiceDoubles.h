// The log manager that records every entry and the platform's system
// service with a fixed user, for the history databases on real folders.
#pragma once

#include "korvo/Log.h"
#include "korvo/Object.h"
#include "korvo/windows/System.h"

#include "support/StringText.h"

#include <string>
#include <vector>

namespace historytest {

// Keeps every log entry as "channel: text".
class CRecordingLogManager : public korvo::CObject, public korvo::ILogManager {
public:
    void setMinLevel(int32_t) override {}
    int32_t getMinLevel() override { return korvo::ILog::levelDebug; }
    void log(int32_t, const korvo::String& channel, const korvo::String& text, int64_t) override
    {
        entries.push_back(testsupport::utf8(channel) + ": " + testsupport::utf8(text));
    }
    void debug(const korvo::String& channel, const korvo::String& text) override { log(0, channel, text, 0); }
    void info(const korvo::String& channel, const korvo::String& text) override { log(0, channel, text, 0); }
    void warning(const korvo::String& channel, const korvo::String& text) override { log(0, channel, text, 0); }
    void error(const korvo::String& channel, const korvo::String& text) override { log(0, channel, text, 0); }
    void addLog(const korvo::String&, korvo::P<korvo::ILog>) override {}
    bool removeLog(const korvo::String&, korvo::ILog*) override { return false; }

    // The entries that contain the text.
    int32_t entriesWith(const std::string& text) const
    {
        int32_t count = 0;
        for (const std::string& entry : entries)
            count += entry.find(text) != std::string::npos ? 1 : 0;
        return count;
    }

    std::vector<std::string> entries;
};

class CFixedUserSystem : public korvo::win32::CSystem {
public:
    korvo::String getUserName() override { return korvo::String("MYPC\\bob"); }
};

}
