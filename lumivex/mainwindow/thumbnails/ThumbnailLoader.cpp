/*
 * Runs one worker thread that turns queued addresses into thumbnails, which the GUI thread
 * collects with takeResult. Requests go into a normal and a priority queue, and each has its own
 * list of results. A change to the queues or the stop flag is made under the mutex and followed by
 * the wake signal; the worker resets that signal before it looks at them again, so no request is
 * missed.
 */
#include "lumivex/mainwindow/thumbnails/ThumbnailLoader.h"

#include "lumivex/image/formats/FreeImageTools.h"

#include "korvo/Callbacks.h"
#include "korvo/Log.h"
#include "korvo/windows/SignalImpl.h"
#include "korvo/windows/ThreadImpl.h"
#include "winapi/kernel32.h"

#include <exception>

namespace lvx {

using korvo::CMutexLock;
using korvo::CMutexUnlock;
using korvo::P;
using korvo::String;

namespace {

// "<text><subject>: <reason>" on the channel "lvx". Called from catch
// blocks: nothing may leave it.
void logWarning(const char* text, const String& subject, const char* reason) noexcept
{
    try {
        if (const P<korvo::ILogManager> log = korvo::ILogManager::global) {
            const String line = concatLatin1(concat(String(text), subject), ": ");
            log->warning(String("lvx"), concatLatin1(line, reason));
        }
    } catch (...) {
    }
}

}

CThumbnailLoader::CThumbnailLoader() : CThumbnailLoader(&CFreeImageTools::create)
{
}

CThumbnailLoader::CThumbnailLoader(ToolsFactory makeTools)
    : m_makeTools(std::move(makeTools))
    , m_wake(korvo::win32::createSignal())
    , m_mutex(korvo::createMutex())
{
    // Started last, because the worker uses the signal, the mutex and the queues at once.
    m_worker = korvo::win32::createThread(korvo::makeMethodCallback(this, &CThumbnailLoader::workerLoop));
}

CThumbnailLoader::~CThumbnailLoader()
{
    {
        // cancelAll locks the mutex again, which works because it is recursive. The lock must be
        // gone before join: the worker needs the mutex to see the stop flag.
        CMutexLock lock(m_mutex);
        m_stopping = true;
        cancelAll();
    }
    m_wake->set();
    m_worker->join();
}

void CThumbnailLoader::request(const korvo::IURI& uri)
{
    CMutexLock lock(m_mutex);
    m_normalQueue.push(uri.toString());
    m_wake->set();
}

void CThumbnailLoader::setPriorityItems(korvo::IConstEnum* uris)
{
    CMutexLock lock(m_mutex);
    // Pictures dropped here are not lost if they were also requested: they stay in the normal
    // queue until the worker takes them.
    m_priorityQueue.clear();
    m_normalResults.insert(m_normalResults.end(), m_priorityResults.begin(), m_priorityResults.end());
    m_priorityResults.clear();
    while (uris && uris->hasMoreElements()) {
        const korvo::PC<korvo::IBase> uri = uris->next();
        if (uri)
            m_priorityQueue.push(uri->toString());
    }
    if (!m_priorityQueue.isEmpty())
        m_wake->set();
}

void CThumbnailLoader::cancelAll()
{
    CMutexLock lock(m_mutex);
    m_normalQueue.clear();
    m_priorityQueue.clear();
    m_normalResults.clear();
    m_priorityResults.clear();
}

P<CThumbnailLoader::CThumbnail> CThumbnailLoader::takeResult()
{
    CMutexLock lock(m_mutex);
    Results& results = !m_priorityResults.empty() ? m_priorityResults : m_normalResults;
    if (results.empty())
        return nullptr;
    P<CThumbnail> result = std::move(results.front());
    results.pop_front();
    return result;
}

void CThumbnailLoader::workerLoop(korvo::IBase*)
{
    SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_BELOW_NORMAL);
    // Made, used and released on the worker thread. It may be null; the loop then still runs and
    // hands out thumbnails without an image.
    const P<IImageTools> tools = makePrivateTools();
    m_wake->reset();
    CMutexLock lock(m_mutex);
    while (!m_stopping) {
        bool fromPriorityQueue = true;
        String text = m_priorityQueue.takeFront();
        if (text.isNotNull()) {
            // A visible picture usually waits in both queues; without this it would be read twice.
            m_normalQueue.remove(text);
        } else {
            text = m_normalQueue.takeFront();
            fromPriorityQueue = false;
        }
        // Frees the mutex for the rest of the loop body; the destructor takes it back before
        // m_stopping and the queues are read again.
        CMutexUnlock unlock(m_mutex);
        if (text.isNull()) {
            // A request that came after the queues were found empty has already set the signal, so
            // this wait returns at once.
            m_wake->wait(-1);
        } else {
            P<CThumbnail> thumbnail = makeThumbnail(tools.get(), text);
            CMutexLock resultLock(m_mutex);
            (fromPriorityQueue ? m_priorityResults : m_normalResults).push_back(std::move(thumbnail));
        }
        // Must come before the queues are read again: a signal cleared here belongs to a request
        // that the next pass finds, and one set later stays for the next wait.
        m_wake->reset();
    }
}

P<CThumbnailLoader::CThumbnail> CThumbnailLoader::makeThumbnail(IImageTools* tools, const String& text) const
{
    P<korvo::IURI> uri;
    P<korvo::gui::IImage> image;
    std::optional<SFileStamp> stamp;
    // One broken picture must not end the worker, or the program with it.
    try {
        // If this throws, the thumbnail has neither URI nor image, so a consumer must expect a
        // null URI.
        uri = korvo::createURI(text);
        // Taken before the read: a write while it reads makes it stale.
        // A file whose stamp cannot be told is read all the same.
        try {
            stamp = fileStampOf(*uri);
        } catch (const std::exception& error) {
            logWarning("No stamp of ", text, error.what());
        }
        if (tools)
            image = tools->loadThumbnail(*uri, thumbnailSize);
    } catch (const std::exception& error) {
        logWarning("No thumbnail of ", text, error.what());
    } catch (...) {
        logWarning("No thumbnail of ", text, "unknown error");
    }
    return korvo::adopt(new CThumbnail(image, uri, stamp));
}

// A failure is logged once here and answered with null, so that the worker can go on.
P<IImageTools> CThumbnailLoader::makePrivateTools() const
{
    try {
        return m_makeTools();
    } catch (const std::exception& error) {
        logWarning("No picture tools for thumbnails", String(""), error.what());
    } catch (...) {
        logWarning("No picture tools for thumbnails", String(""), "unknown error");
    }
    return nullptr;
}

}
