// A log manager that keeps every entry as "<channel>: <text>", for tests
// that check what was logged.
#pragma once

#include "korvo/Log.h"
#include "korvo/Object.h"

#include "support/StringText.h"

#include <string>
#include <vector>

namespace testsupport {

class CRecordingLogManager : public korvo::CObject, public korvo::ILogManager {
public:
    void setMinLevel(int32_t) override {}
    int32_t getMinLevel() override { return levelDebug; }
    void log(int32_t, const korvo::String& channel, const korvo::String& text, int64_t) override
    {
        entries.push_back(utf8(channel) + ": " + utf8(text));
    }
    void debug(const korvo::String& channel, const korvo::String& text) override
    {
        log(levelDebug, channel, text, timeNow);
    }
    void info(const korvo::String& channel, const korvo::String& text) override
    {
        log(levelInfo, channel, text, timeNow);
    }
    void warning(const korvo::String& channel, const korvo::String& text) override
    {
        log(levelWarning, channel, text, timeNow);
    }
    void error(const korvo::String& channel, const korvo::String& text) override
    {
        log(levelError, channel, text, timeNow);
    }
    void addLog(const korvo::String&, korvo::P<korvo::ILog>) override {}
    bool removeLog(const korvo::String&, korvo::ILog*) override { return false; }

    std::vector<std::string> entries;
};

}
