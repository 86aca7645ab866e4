#include "korvo/Errors.h"
#include "korvo/StreamManager.h"
#include "korvo/StringLocalizer.h"

namespace korvo {

namespace {

// A copy of the global manager, so a concurrent reset cannot free it under
// the caller.
P<IStreamManager> streamManager()
{
    P<IStreamManager> manager = IStreamManager::global;
    if (!manager)
        throw CError(
            localize(String("korvo.StreamManager.NotAvailable"), String("The stream manager is not available.")));
    return manager;
}

}

P<IInStream> openInStream(IURI* uri, uint32_t shareFlags)
{
    return streamManager()->openInStream(uri, shareFlags);
}

P<IOutStream> openOutStream(IURI* uri, uint32_t shareFlags)
{
    return streamManager()->openOutStream(uri, shareFlags, EOpenMode::createOrEmpty);
}

}
