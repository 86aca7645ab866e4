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
    if (!uri)
        throw CInvalidArgError(String::fromLatin1Literal("uri == null"), String::fromLatin1(methodName));
    return uri->hasScheme(String::fromLatin1Literal("file")) || !uri->isAbsolute();
}

template <class T>
P<T> mustHave(P<T> stream, IURI* uri)
{
    if (!stream)
        throw CFileNotFoundError(*uri);
    return stream;
}

P<CDiskInStream> tryIn(IURI* uri, uint32_t shareFlags, const char* methodName)
{
    if (!serves(uri, methodName))
        return nullptr;
    return adopt(new CDiskInStream(uri, shareFlags));
}

P<CDiskOutStream> tryOut(IURI* uri, uint32_t shareFlags, EOpenMode mode, const char* methodName)
{
    if (!serves(uri, methodName))
        return nullptr;
    return adopt(new CDiskOutStream(uri, shareFlags, mode));
}

P<CDiskIOStream> tryIO(IURI* uri, uint32_t shareFlags, EOpenMode mode, const char* methodName)
{
    if (!serves(uri, methodName))
        return nullptr;
    return adopt(new CDiskIOStream(uri, shareFlags, mode, diskRead | diskWrite));
}

}

P<IInStream> CDiskStreamFactory::tryOpenInStream(IURI* uri, uint32_t shareFlags)
{
    return tryIn(uri, shareFlags, "tryOpenInStream");
}

P<IInStream> CDiskStreamFactory::openInStream(IURI* uri, uint32_t shareFlags)
{
    return mustHave(tryOpenInStream(uri, shareFlags), uri);
}

P<IResetableInStream> CDiskStreamFactory::tryOpenResetableInStream(IURI* uri, uint32_t shareFlags)
{
    return tryIn(uri, shareFlags, "tryOpenResetableInStream");
}

P<IResetableInStream> CDiskStreamFactory::openResetableInStream(IURI* uri, uint32_t shareFlags)
{
    return mustHave(tryOpenResetableInStream(uri, shareFlags), uri);
}

P<ISeekableInStream> CDiskStreamFactory::tryOpenSeekableInStream(IURI* uri, uint32_t shareFlags)
{
    return tryIn(uri, shareFlags, "tryOpenSeekableInStream");
}

P<ISeekableInStream> CDiskStreamFactory::openSeekableInStream(IURI* uri, uint32_t shareFlags)
{
    return mustHave(tryOpenSeekableInStream(uri, shareFlags), uri);
}

P<IOutStream> CDiskStreamFactory::tryOpenOutStream(IURI* uri, uint32_t shareFlags, EOpenMode mode)
{
    return tryOut(uri, shareFlags, mode, "tryOpenOutStream");
}

P<IOutStream> CDiskStreamFactory::openOutStream(IURI* uri, uint32_t shareFlags, EOpenMode mode)
{
    return mustHave(tryOpenOutStream(uri, shareFlags, mode), uri);
}

P<IResetableOutStream> CDiskStreamFactory::tryOpenResetableOutStream(IURI* uri, uint32_t shareFlags, EOpenMode mode)
{
    return tryOut(uri, shareFlags, mode, "tryOpenResetableOutStream");
}

P<IResetableOutStream> CDiskStreamFactory::openResetableOutStream(IURI* uri, uint32_t shareFlags, EOpenMode mode)
{
    return mustHave(tryOpenResetableOutStream(uri, shareFlags, mode), uri);
}

P<ISeekableOutStream> CDiskStreamFactory::tryOpenSeekableOutStream(IURI* uri, uint32_t shareFlags, EOpenMode mode)
{
    return tryOut(uri, shareFlags, mode, "tryOpenSeekableOutStream");
}

P<ISeekableOutStream> CDiskStreamFactory::openSeekableOutStream(IURI* uri, uint32_t shareFlags, EOpenMode mode)
{
    return mustHave(tryOpenSeekableOutStream(uri, shareFlags, mode), uri);
}

P<IIOStream> CDiskStreamFactory::tryOpenIOStream(IURI* uri, uint32_t shareFlags, EOpenMode mode)
{
    return tryIO(uri, shareFlags, mode, "tryOpenIOStream");
}

P<IIOStream> CDiskStreamFactory::openIOStream(IURI* uri, uint32_t shareFlags, EOpenMode mode)
{
    return mustHave(tryOpenIOStream(uri, shareFlags, mode), uri);
}

P<IResetableIOStream> CDiskStreamFactory::tryOpenResetableIOStream(IURI* uri, uint32_t shareFlags, EOpenMode mode)
{
    return tryIO(uri, shareFlags, mode, "tryOpenResetableIOStream");
}

P<IResetableIOStream> CDiskStreamFactory::openResetableIOStream(IURI* uri, uint32_t shareFlags, EOpenMode mode)
{
    return mustHave(tryOpenResetableIOStream(uri, shareFlags, mode), uri);
}

P<ISeekableIOStream> CDiskStreamFactory::tryOpenSeekableIOStream(IURI* uri, uint32_t shareFlags, EOpenMode mode)
{
    return tryIO(uri, shareFlags, mode, "tryOpenSeekableIOStream");
}

P<ISeekableIOStream> CDiskStreamFactory::openSeekableIOStream(IURI* uri, uint32_t shareFlags, EOpenMode mode)
{
    return mustHave(tryOpenSeekableIOStream(uri, shareFlags, mode), uri);
}

}
