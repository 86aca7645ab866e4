// The log manager: hands every entry on to the logs registered for the
// entry's channel (the first registered first, then the others newest first)
// and then to the logs registered for all channels (newest first). Channels
// are told apart by their exact text; a null channel finds the logs of the
// empty channel name.
//
// Its recursive lock is held while it calls the registered logs, so the lock
// order is the manager's, then a log's; a log must not call back into the
// manager from its log. Any thread may call.
#pragma once

#include "korvo/Log.h"
#include "korvo/SimpleHashTable.h"

namespace korvo {

class CLogManager : public CLogBase, public ILogManager {
public:
    CLogManager();
    ~CLogManager() override;
    CLogManager(const CLogManager&) = delete;
    CLogManager& operator=(const CLogManager&) = delete;

    // Entries below the manager's minimum level reach no log.
    void log(int32_t level, const String& channel, const String& text, int64_t time) override;

    void addLog(const String& channel, P<ILog> log) override;
    bool removeLog(const String& channel, ILog* log) override;

private:
    struct SEntry {
        P<ILog> log;
        SEntry* next;
    };

    static void logAll(const SEntry* first, int32_t level, const String& channel, const String& text, int64_t time);
    static void deleteList(SEntry* first);

    TSimpleHashTable<String, SEntry*> m_channels;
    SEntry* m_allChannels = nullptr;
};

}
