/*
 * Opens streams by asking a list of registered factories in turn and returning the first stream
 * one of them supplies. The tryOpen methods differ only in the factory method they pass to
 * askFactories, which does the search. Adding, removing and searching share one mutex, held for
 * the whole search including the factories' own work, so a slow open delays the other calls.
 */
#include "korvo/StreamManager.h"

#include "korvo/Errors.h"
#include "korvo/URI.h"

namespace korvo {

P<IStreamManager> IStreamManager::global;

CStreamManager::CStreamManager()
    : m_mutex(createMutex())
    , m_factories(adopt(new TCleaningSimpleArray<P<IStreamFactory>>))
{
}

CStreamManager::~CStreamManager() = default;

// std::type_identity_t keeps args out of template deduction, so Args comes from the factory
// method's signature alone and the arguments convert to it.
template <class T, class... Args>
P<T> CStreamManager::askFactories(const char* methodName, P<T> (IStreamFactory::*tryForm)(IURI*, Args...), IURI* uri,
                                  std::type_identity_t<Args>... args)
{
    if (!uri)
        throw CInvalidArgError(String("null URI"), String(methodName));
    // A factory that calls back into the manager locks again on the same thread, so the mutex must
    // allow nested locking.
    CMutexLock lock(m_mutex);
    // A factory may add or remove factories while it is asked: it is kept
    // meanwhile, the index is checked against the current size, and when its
    // entry moved (an entry at or before it went) the next one is at the
    // same index.
    TSimpleArray<P<IStreamFactory>>& factories = m_factories->m_array;
    for (int32_t i = 0; i < factories.m_nSize;) {
        const P<IStreamFactory> factory = factories.getAt(i);
        // A null result means try the next factory, while an exception ends the search and reaches
        // the caller.
        if (P<T> stream = (factory.get()->*tryForm)(uri, args...))
            return stream;
        // With factories A, B and C, if B at index 1 removes itself while asked, C moves to index
        // 1; the index stays and C is asked next.
        if (i < factories.m_nSize && factories.getAt(i) == factory)
            ++i;
    }
    return nullptr;
}

P<IInStream> CStreamManager::tryOpenInStream(IURI* uri, uint32_t shareFlags)
{
    return askFactories(__func__, &IStreamFactory::tryOpenInStream, uri, shareFlags);
}

P<IResetableInStream> CStreamManager::tryOpenResetableInStream(IURI* uri, uint32_t shareFlags)
{
    return askFactories(__func__, &IStreamFactory::tryOpenResetableInStream, uri, shareFlags);
}

P<ISeekableInStream> CStreamManager::tryOpenSeekableInStream(IURI* uri, uint32_t shareFlags)
{
    return askFactories(__func__, &IStreamFactory::tryOpenSeekableInStream, uri, shareFlags);
}

P<IOutStream> CStreamManager::tryOpenOutStream(IURI* uri, uint32_t shareFlags, EOpenMode mode)
{
    return askFactories(__func__, &IStreamFactory::tryOpenOutStream, uri, shareFlags, mode);
}

P<IResetableOutStream> CStreamManager::tryOpenResetableOutStream(IURI* uri, uint32_t shareFlags, EOpenMode mode)
{
    return askFactories(__func__, &IStreamFactory::tryOpenResetableOutStream, uri, shareFlags, mode);
}

P<ISeekableOutStream> CStreamManager::tryOpenSeekableOutStream(IURI* uri, uint32_t shareFlags, EOpenMode mode)
{
    return askFactories(__func__, &IStreamFactory::tryOpenSeekableOutStream, uri, shareFlags, mode);
}

P<IIOStream> CStreamManager::tryOpenIOStream(IURI* uri, uint32_t shareFlags, EOpenMode mode)
{
    return askFactories(__func__, &IStreamFactory::tryOpenIOStream, uri, shareFlags, mode);
}

P<IResetableIOStream> CStreamManager::tryOpenResetableIOStream(IURI* uri, uint32_t shareFlags, EOpenMode mode)
{
    return askFactories(__func__, &IStreamFactory::tryOpenResetableIOStream, uri, shareFlags, mode);
}

P<ISeekableIOStream> CStreamManager::tryOpenSeekableIOStream(IURI* uri, uint32_t shareFlags, EOpenMode mode)
{
    return askFactories(__func__, &IStreamFactory::tryOpenSeekableIOStream, uri, shareFlags, mode);
}

void CStreamManager::addStreamFactory(const P<IStreamFactory>& factory)
{
    if (!factory)
        throw CInvalidArgError(String("null factory"), String("addStreamFactory"));
    CMutexLock lock(m_mutex);
    // Duplicates are not checked for, so a factory added twice can be asked twice in one search.
    m_factories->m_array.add(factory);
}

void CStreamManager::removeStreamFactory(IStreamFactory* factory)
{
    if (!factory)
        return;
    // Declared before the lock and so destroyed after it: if this is the last reference, the
    // factory is destroyed with the mutex already released.
    const P<IStreamFactory> key(factory);
    CMutexLock lock(m_mutex);
    m_factories->remove(key);
}

}
