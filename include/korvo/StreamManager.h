// The process-wide stream manager: the facade through which the system opens
// streams. It keeps the registered stream factories and asks them in
// registration order; the first stream a factory returns wins.
//
// The core package creates the manager and publishes it in
// IStreamManager::global; the platform package registers the disk-stream
// factory with it. Any thread may open streams. The manager's recursive mutex
// is held while the list changes and through a whole pass over the
// factories, so a factory may call back into the manager.
#pragma once

#include "korvo/CleaningSimpleArray.h"
#include "korvo/Mutex.h"
#include "korvo/P.h"
#include "korvo/StreamFactoryBase.h"
#include "korvo/Streams.h"

#include <type_traits>

namespace korvo {

class IStreamManager : public virtual IStreamFactory {
public:
    // Set while the core package runs; null before and after.
    static P<IStreamManager> global;

    // Registers the factory and keeps a reference to it. A factory added
    // twice is asked twice.
    virtual void addStreamFactory(const P<IStreamFactory>& factory) = 0;
    // Removes the first registration of the factory; an unknown one is
    // ignored.
    virtual void removeStreamFactory(IStreamFactory* factory) = 0;
};

class CStreamManager : public CStreamFactoryBase, public IStreamManager {
public:
    CStreamManager();
    ~CStreamManager() override;
    CStreamManager(const CStreamManager&) = delete;
    CStreamManager& operator=(const CStreamManager&) = delete;

    // A null URI throws CInvalidArgError from every form (the must forms
    // come from CStreamFactoryBase). A factory's error reaches the caller
    // unchanged and ends the pass.
    P<IInStream> tryOpenInStream(IURI* uri, uint32_t shareFlags) override;
    P<IResetableInStream> tryOpenResetableInStream(IURI* uri, uint32_t shareFlags) override;
    P<ISeekableInStream> tryOpenSeekableInStream(IURI* uri, uint32_t shareFlags) override;
    P<IOutStream> tryOpenOutStream(IURI* uri, uint32_t shareFlags, EOpenMode mode) override;
    P<IResetableOutStream> tryOpenResetableOutStream(IURI* uri, uint32_t shareFlags, EOpenMode mode) override;
    P<ISeekableOutStream> tryOpenSeekableOutStream(IURI* uri, uint32_t shareFlags, EOpenMode mode) override;
    P<IIOStream> tryOpenIOStream(IURI* uri, uint32_t shareFlags, EOpenMode mode) override;
    P<IResetableIOStream> tryOpenResetableIOStream(IURI* uri, uint32_t shareFlags, EOpenMode mode) override;
    P<ISeekableIOStream> tryOpenSeekableIOStream(IURI* uri, uint32_t shareFlags, EOpenMode mode) override;

    // A null factory throws CInvalidArgError.
    void addStreamFactory(const P<IStreamFactory>& factory) override;
    void removeStreamFactory(IStreamFactory* factory) override;

private:
    template <class T, class... Args>
    P<T> askFactories(const char* methodName, P<T> (IStreamFactory::*tryForm)(IURI*, Args...), IURI* uri,
                      std::type_identity_t<Args>... args);

    P<IMutex> m_mutex;
    P<TCleaningSimpleArray<P<IStreamFactory>>> m_factories;
};

// The global manager's openInStream. Throws CError while no manager is set.
P<IInStream> openInStream(IURI* uri, uint32_t shareFlags);
// The global manager's openOutStream with EOpenMode::createOrEmpty: an
// existing resource is emptied. Throws CError while no manager is set.
P<IOutStream> openOutStream(IURI* uri, uint32_t shareFlags);

}
