/*
 * Distributes log messages to registered logs. The level methods of CLogBase all end in log, which
 * CLogManager implements by passing the message to the logs of its channel and then to those
 * registered for all channels. Both kinds are kept as linked lists of entries that the manager
 * owns, guarded by m_lock together with the minimum level.
 */
#include "korvo/LogManager.h"

#include "korvo/Errors.h"
#include "korvo/corewin32/MutexImpl.h"

namespace korvo {

P<ILogManager> ILogManager::global;

CLogBase::CLogBase() : m_lock(win32::createMutex())
{
}

void CLogBase::setMinLevel(int32_t level)
{
    CMutexLock lock(m_lock);
    m_minLevel = level;
}

int32_t CLogBase::getMinLevel()
{
    CMutexLock lock(m_lock);
    return m_minLevel;
}

void CLogBase::debug(const String& channel, const String& text)
{
    log(levelDebug, channel, text, timeNow);
}

void CLogBase::info(const String& channel, const String& text)
{
    log(levelInfo, channel, text, timeNow);
}

void CLogBase::warning(const String& channel, const String& text)
{
    log(levelWarning, channel, text, timeNow);
}

void CLogBase::error(const String& channel, const String& text)
{
    log(levelError, channel, text, timeNow);
}

CLogManager::CLogManager() : m_channels(0.8, 2.0)
{
}

// The table holds plain pointers, so each channel's list has to be freed by hand.
CLogManager::~CLogManager()
{
    for (TSimpleHashTable<String, SEntry*>::SIterator it(m_channels); it.node; it.next())
        deleteList(it.node->value);
    deleteList(m_allChannels);
}

void CLogManager::deleteList(SEntry* first)
{
    while (first) {
        SEntry* next = first->next;
        delete first;
        first = next;
    }
}

void CLogManager::logAll(const SEntry* first, int32_t level, const String& channel, const String& text, int64_t time)
{
    for (const SEntry* entry = first; entry; entry = entry->next)
        entry->log->log(level, channel, text, time);
}

void CLogManager::log(int32_t level, const String& channel, const String& text, int64_t time)
{
    CMutexLock lock(m_lock);
    // The minimum itself passes: with a minimum of 2, level 1 is dropped and level 2 is logged.
    if (level < m_minLevel)
        return;
    SEntry* channelLogs = nullptr;
    if (m_channels.get(channel, channelLogs))
        logAll(channelLogs, level, channel, text, time);
    // A log registered both for the channel and for all channels gets the message twice.
    logAll(m_allChannels, level, channel, text, time);
}

void CLogManager::addLog(const String& channel, P<ILog> log)
{
    if (!log)
        throw CInvalidArgError("log is null", "addLog");
    CMutexLock lock(m_lock);
    // A null channel stands for all channels. New entries go to the front here, so the newest log
    // is called first.
    if (channel.isNull()) {
        m_allChannels = new SEntry{std::move(log), m_allChannels};
        return;
    }
    SEntry* first = nullptr;
    // Inserting behind the head leaves the table's pointer valid. Adding A, B and C to one channel
    // gives the order A, C, B.
    if (m_channels.get(channel, first)) {
        // After the first entry: the first registered stays first.
        first->next = new SEntry{std::move(log), first->next};
    } else {
        m_channels.put(channel, new SEntry{std::move(log), nullptr});
    }
}

bool CLogManager::removeLog(const String& channel, ILog* log)
{
    CMutexLock lock(m_lock);
    SEntry* first = nullptr;
    if (channel.isNull())
        first = m_allChannels;
    else if (!m_channels.get(channel, first))
        return false;

    SEntry* previous = nullptr;
    SEntry* entry = first;
    // Stops at the first match, so a log added twice to a channel needs two removals.
    while (entry && entry->log.get() != log) {
        previous = entry;
        entry = entry->next;
    }
    if (!entry)
        return false;
    // Removing the head changes where the list starts: the member for all channels, or the table's
    // value. A channel that loses its only entry leaves the table, because addLog relies on a
    // found list having a first entry.
    if (previous) {
        previous->next = entry->next;
    } else if (channel.isNull()) {
        m_allChannels = entry->next;
    } else if (entry->next) {
        m_channels.put(channel, entry->next);
    } else {
        m_channels.remove(channel);
    }
    delete entry;
    return true;
}

namespace {

// Throws instead of returning null, so logInfo and logError fail with CError when no manager is
// set. The reference does not keep the manager alive.
ILogManager& logManager()
{
    ILogManager* manager = ILogManager::global.get();
    if (!manager)
        throw CError("The log manager is not available.");
    return *manager;
}

}

void logInfo(const String& channel, const String& text)
{
    logManager().info(channel, text);
}

void logError(const String& channel, const String& text)
{
    logManager().error(channel, text);
}

}
