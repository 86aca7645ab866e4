/*
 * Builds the throwing open methods on top of the tryOpen ones: each passes its arguments on
 * unchanged and turns a null result into CFileNotFoundError. A caller of an open method therefore
 * gets a stream or an exception, and exceptions from the tryOpen method pass through untouched. A
 * factory only has to supply the tryOpen forms.
 */
#include "korvo/StreamFactoryBase.h"

#include "korvo/Errors.h"
#include "korvo/URI.h"

#include <cassert>

namespace korvo {

namespace {

// T is deduced from the stream passed in, so each open method hands back the same interface its
// tryOpen form returned.
template <class T>
P<T> mustHave(P<T> stream, IURI* uri)
{
    if (!stream) {
        // The error needs the URI, so a tryOpen form may return null only when it was given one.
        assert(uri);
        throw CFileNotFoundError(*uri);
    }
    return stream;
}

}

P<IInStream> CStreamFactoryBase::openInStream(IURI* uri, uint32_t shareFlags)
{
    return mustHave(tryOpenInStream(uri, shareFlags), uri);
}

P<IResetableInStream> CStreamFactoryBase::openResetableInStream(IURI* uri, uint32_t shareFlags)
{
    return mustHave(tryOpenResetableInStream(uri, shareFlags), uri);
}

P<ISeekableInStream> CStreamFactoryBase::openSeekableInStream(IURI* uri, uint32_t shareFlags)
{
    return mustHave(tryOpenSeekableInStream(uri, shareFlags), uri);
}

P<IOutStream> CStreamFactoryBase::openOutStream(IURI* uri, uint32_t shareFlags, EOpenMode mode)
{
    return mustHave(tryOpenOutStream(uri, shareFlags, mode), uri);
}

P<IResetableOutStream> CStreamFactoryBase::openResetableOutStream(IURI* uri, uint32_t shareFlags, EOpenMode mode)
{
    return mustHave(tryOpenResetableOutStream(uri, shareFlags, mode), uri);
}

P<ISeekableOutStream> CStreamFactoryBase::openSeekableOutStream(IURI* uri, uint32_t shareFlags, EOpenMode mode)
{
    return mustHave(tryOpenSeekableOutStream(uri, shareFlags, mode), uri);
}

P<IIOStream> CStreamFactoryBase::openIOStream(IURI* uri, uint32_t shareFlags, EOpenMode mode)
{
    return mustHave(tryOpenIOStream(uri, shareFlags, mode), uri);
}

P<IResetableIOStream> CStreamFactoryBase::openResetableIOStream(IURI* uri, uint32_t shareFlags, EOpenMode mode)
{
    return mustHave(tryOpenResetableIOStream(uri, shareFlags, mode), uri);
}

P<ISeekableIOStream> CStreamFactoryBase::openSeekableIOStream(IURI* uri, uint32_t shareFlags, EOpenMode mode)
{
    return mustHave(tryOpenSeekableIOStream(uri, shareFlags, mode), uri);
}

}
