// CStreamFactoryBase: the must forms of IStreamFactory, each derived from its
// try form, so a factory derives from this and writes only the nine try forms.
// A must form returns what its try form gives and throws CFileNotFoundError
// for the URI where that gives null; errors of the try form pass through.
// A try form throws for a null URI rather than giving null.
#pragma once

#include "korvo/Object.h"
#include "korvo/P.h"
#include "korvo/Streams.h"

namespace korvo {

class CStreamFactoryBase : public CObject, public virtual IStreamFactory {
public:
    P<IInStream> openInStream(IURI* uri, uint32_t shareFlags) final;
    P<IResetableInStream> openResetableInStream(IURI* uri, uint32_t shareFlags) final;
    P<ISeekableInStream> openSeekableInStream(IURI* uri, uint32_t shareFlags) final;
    P<IOutStream> openOutStream(IURI* uri, uint32_t shareFlags, EOpenMode mode) final;
    P<IResetableOutStream> openResetableOutStream(IURI* uri, uint32_t shareFlags, EOpenMode mode) final;
    P<ISeekableOutStream> openSeekableOutStream(IURI* uri, uint32_t shareFlags, EOpenMode mode) final;
    P<IIOStream> openIOStream(IURI* uri, uint32_t shareFlags, EOpenMode mode) final;
    P<IResetableIOStream> openResetableIOStream(IURI* uri, uint32_t shareFlags, EOpenMode mode) final;
    P<ISeekableIOStream> openSeekableIOStream(IURI* uri, uint32_t shareFlags, EOpenMode mode) final;

protected:
    CStreamFactoryBase() = default;
};

}
