/*
 * Opens disk streams for URIs that name files, one method for each combination of direction and
 * seeking ability. The methods share one helper, which rejects a null URI, returns null for a
 * foreign scheme and otherwise constructs the stream. A null result therefore means "not my
 * scheme", while a file that cannot be opened is reported by the exception from the stream's
 * constructor.
 */
#include "korvo/windows/DiskStreamFactory.h"

#include "korvo/Errors.h"
#include "korvo/String.h"
#include "korvo/URI.h"
#include "korvo/windows/DiskStream.h"

namespace korvo::win32 {

namespace {

// A "file" URI or one without a scheme. A null URI is a caller's error.
bool serves(const IURI* uri, const char* methodName)
{
    // Checked first, because the scheme test below would go through the null pointer.
    if (!uri)
        throw CInvalidArgError(String::fromLatin1Literal("uri == null"), String::fromLatin1(methodName));
    return uri->hasScheme(String::fromLatin1Literal("file")) || !uri->isAbsolute();
}

// A new stream of the class over a served URI; null for another scheme.
template <class TStream, class... Args>
P<TStream> tryOpen(IURI* uri, const char* methodName, Args... args)
{
    // Decided before any stream is built, so a URI of another scheme does not touch the disk.
    if (!serves(uri, methodName))
        return nullptr;
    return adopt(new TStream(uri, args...));
}

// Both bits are needed: the stream opens its handle with them and also consults them when cast to
// another interface.
constexpr uint32_t readWrite = diskRead | diskWrite;

}

P<IInStream> CDiskStreamFactory::tryOpenInStream(IURI* uri, uint32_t shareFlags)
{
    // The three input methods build the same class and differ only in the interface returned.
    // __func__ puts the called method's name into the error for a null URI.
    return tryOpen<CDiskInStream>(uri, __func__, shareFlags);
}

P<IResetableInStream> CDiskStreamFactory::tryOpenResetableInStream(IURI* uri, uint32_t shareFlags)
{
    return tryOpen<CDiskInStream>(uri, __func__, shareFlags);
}

P<ISeekableInStream> CDiskStreamFactory::tryOpenSeekableInStream(IURI* uri, uint32_t shareFlags)
{
    return tryOpen<CDiskInStream>(uri, __func__, shareFlags);
}

P<IOutStream> CDiskStreamFactory::tryOpenOutStream(IURI* uri, uint32_t shareFlags, EOpenMode mode)
{
    return tryOpen<CDiskOutStream>(uri, __func__, shareFlags, mode);
}

P<IResetableOutStream> CDiskStreamFactory::tryOpenResetableOutStream(IURI* uri, uint32_t shareFlags, EOpenMode mode)
{
    return tryOpen<CDiskOutStream>(uri, __func__, shareFlags, mode);
}

P<ISeekableOutStream> CDiskStreamFactory::tryOpenSeekableOutStream(IURI* uri, uint32_t shareFlags, EOpenMode mode)
{
    return tryOpen<CDiskOutStream>(uri, __func__, shareFlags, mode);
}

P<IIOStream> CDiskStreamFactory::tryOpenIOStream(IURI* uri, uint32_t shareFlags, EOpenMode mode)
{
    // Unlike the in and out classes, the IO stream takes its access bits from the caller, so they
    // are passed here.
    return tryOpen<CDiskIOStream>(uri, __func__, shareFlags, mode, readWrite);
}

P<IResetableIOStream> CDiskStreamFactory::tryOpenResetableIOStream(IURI* uri, uint32_t shareFlags, EOpenMode mode)
{
    return tryOpen<CDiskIOStream>(uri, __func__, shareFlags, mode, readWrite);
}

P<ISeekableIOStream> CDiskStreamFactory::tryOpenSeekableIOStream(IURI* uri, uint32_t shareFlags, EOpenMode mode)
{
    return tryOpen<CDiskIOStream>(uri, __func__, shareFlags, mode, readWrite);
}

}
