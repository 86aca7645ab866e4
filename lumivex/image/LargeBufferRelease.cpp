/*
 * Ties a repeating timer to the object's lifetime, each tick checking for an idle kept buffer.
 */
#include "lumivex/image/LargeBufferRelease.h"

#include "lumivex/image/LargeBuffer.h"

#include "korvo/Callbacks.h"

namespace lvx {

CLargeBufferRelease::CLargeBufferRelease() : m_timer(korvo::createTimer())
{
    m_timer->setInterval(checkIntervalMs);
    korvo::addCallback(m_timer->getCallbacks(), korvo::makeMethodCallback(this, &CLargeBufferRelease::check));
    m_timer->startRepeating();
}

CLargeBufferRelease::~CLargeBufferRelease()
{
    m_timer->stop();
    korvo::clearCallbacks(m_timer->getCallbacks());
}

void CLargeBufferRelease::check(korvo::IBase*)
{
    // The first tick after a use only records the count; a second without use frees.
    releaseUnusedLargeBuffer();
}

}
