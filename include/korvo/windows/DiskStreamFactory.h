// The platform's stream factory: opens disk streams for "file" URIs and URIs
// without a scheme (local paths). The try forms answer null for a URI of any
// other scheme and throw like the must forms (CStreamFactoryBase) when a
// served URI cannot be opened. Stateless; any thread may use it.
#pragma once

#include "korvo/P.h"
#include "korvo/StreamFactoryBase.h"
#include "korvo/Streams.h"

namespace korvo::win32 {

class CDiskStreamFactory : public CStreamFactoryBase {
public:
    P<IInStream> tryOpenInStream(IURI* uri, uint32_t shareFlags) override;
    P<IResetableInStream> tryOpenResetableInStream(IURI* uri, uint32_t shareFlags) override;
    P<ISeekableInStream> tryOpenSeekableInStream(IURI* uri, uint32_t shareFlags) override;
    P<IOutStream> tryOpenOutStream(IURI* uri, uint32_t shareFlags, EOpenMode mode) override;
    P<IResetableOutStream> tryOpenResetableOutStream(IURI* uri, uint32_t shareFlags, EOpenMode mode) override;
    P<ISeekableOutStream> tryOpenSeekableOutStream(IURI* uri, uint32_t shareFlags, EOpenMode mode) override;
    P<IIOStream> tryOpenIOStream(IURI* uri, uint32_t shareFlags, EOpenMode mode) override;
    P<IResetableIOStream> tryOpenResetableIOStream(IURI* uri, uint32_t shareFlags, EOpenMode mode) override;
    P<ISeekableIOStream> tryOpenSeekableIOStream(IURI* uri, uint32_t shareFlags, EOpenMode mode) override;
};

}
