/*
 * Converts between URIs and native paths and finds the URI of the running program. The constructor
 * of the system calls findApplicationURI once, and getApplicationURI then serves the stored
 * result.
 */
#include "korvo/windows/System.h"

#include "korvo/CURI.h"
#include "korvo/Errors.h"
#include "winapi/kernel32.h"

#include <vector>

namespace korvo::win32 {

namespace {

P<IURI> fileURI(const String& path, const String& host)
{
    return adopt<IURI>(new CURI("file", path, host, String(), String(), String(), String()));
}

bool containsNul(const String& text)
{
    for (int32_t i = 0; i < text.length(); ++i)
        if (text->charAt(i) == 0)
            return true;
    return false;
}

}

// A null or empty URI gives the empty path, and so does a foreign scheme unless the caller allows
// it, in which case the whole URI text is returned. A non-empty host or a NUL in the path throws.
String CSystem::uriToNativePath(const IURI* uri, bool allowOtherSchemes)
{
    if (!uri || uri->isEmpty())
        return String::emptyUTF8();
    // A URI without a scheme is a relative file URI.
    if (!uri->isRelative() && !uri->hasScheme("file"))
        return allowOtherSchemes ? uri->getText() : String::emptyUTF8();
    if (uri->hasHost() && !uri->getHost().isEmpty())
        throw CURIError("Network paths are not supported: %URI%", uri);
    const String path = uri->getPath();
    // A NUL would cut the path short at the system's edge.
    if (containsNul(path))
        throw CURIError("The path contains a NUL character: %URI%", uri);
    return path.isNull() ? String::emptyUTF8() : path;
}

P<IURI> CSystem::nativePathToURI(const String& path)
{
    // An absolute path with a leading slash is built into a file URI from its parts, while other
    // text, the empty one included, goes through makeURI.
    if (path.length() > 0 && path->charAt(0) == '/')
        return fileURI(path, String::emptyUTF8());
    return makeURI(path);
}

String CSystem::getLineSeparator()
{
    return lineSeparator;
}

P<IURI> CSystem::getApplicationURI()
{
    return applicationURI;
}

P<IURI> CSystem::findApplicationURI()
{
    std::vector<char16_t> buffer;
    DWORD size = 1000;
    DWORD length = 0;
    for (;;) {
        buffer.assign(size + 1, u'\0');
        length = GetModuleFileNameW(nullptr, buffer.data(), size);
        // A result equal to the size means the name was cut off, so the buffer doubles from 1000
        // to 2000 and on. A length of 0 is a failure and ends the loop too.
        if (length < size)
            break;
        size *= 2;
    }
    if (length == 0)
        return nullptr;
    return nativePathToURI(String::fromWideCount(buffer.data(), static_cast<int32_t>(length)));
}

}
