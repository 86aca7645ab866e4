// The log interfaces, and CLogBase, the part its implementations share.
// Entries carry a level, a channel, a text and a time in milliseconds on the
// system clock (-1: now). Each log drops entries below its own minimum level.
//
// The process's log manager (ILogManager::global, set while the core package
// runs) is itself a log: it hands each entry to the logs registered for the
// entry's channel and then to the logs registered for all channels.
#pragma once

#include "korvo/IBase.h"
#include "korvo/Mutex.h"
#include "korvo/Object.h"
#include "korvo/P.h"
#include "korvo/String.h"

#include <cstdint>

namespace korvo {

class ILog : public virtual IBase {
public:
    static constexpr int32_t levelDebug = 0;
    static constexpr int32_t levelInfo = 1;
    static constexpr int32_t levelWarning = 2;
    static constexpr int32_t levelError = 3;
    // The time argument that stands for the current time.
    static constexpr int64_t timeNow = -1;

    virtual void setMinLevel(int32_t level) = 0;
    virtual int32_t getMinLevel() = 0;
    // A channel without characters writes no channel part.
    virtual void log(int32_t level, const String& channel, const String& text, int64_t time) = 0;
    // log with the level and the current time.
    virtual void debug(const String& channel, const String& text) = 0;
    virtual void info(const String& channel, const String& text) = 0;
    virtual void warning(const String& channel, const String& text) = 0;
    virtual void error(const String& channel, const String& text) = 0;
};

// The minimum level (levelInfo at first), kept under the log's recursive lock,
// and the level shorthands written through log.
class CLogBase : public CObject, public virtual ILog {
public:
    void setMinLevel(int32_t level) override;
    int32_t getMinLevel() override;
    void debug(const String& channel, const String& text) override;
    void info(const String& channel, const String& text) override;
    void warning(const String& channel, const String& text) override;
    void error(const String& channel, const String& text) override;

protected:
    CLogBase();

    P<IMutex> m_lock;
    int32_t m_minLevel = levelInfo;
};

class ILogManager : public virtual ILog, public virtual IBase {
public:
    // Keeps one reference to the log. The null channel registers the log for
    // all channels; the same log may be registered more than once.
    virtual void addLog(const String& channel, P<ILog> log) = 0;
    // Removes one registration of the log for the channel; false when there
    // was none.
    virtual bool removeLog(const String& channel, ILog* log) = 0;

    // Set while the core package runs; null before and after.
    static P<ILogManager> global;
};

// info and error of ILogManager::global. Throw CError while it is null.
void logInfo(const String& channel, const String& text);
void logError(const String& channel, const String& text);

}
