/*
 * Builds and reads two kinds of icon address and loads icon handles from URIs. A winsysicon
 * address holds a system icon index; an iconfile address holds a file's path and host, with the
 * icon index in the fragment. The readers throw CURITypeNotSupportedError for a URI of another
 * scheme. Loading goes through loadFromResourceURI, which receives one callback for module
 * resources, one that tests a handle and one for plain files.
 */
#include "korvo/windows/IconAddress.h"

#include "ResourceLoading.h"

#include "korvo/CURI.h"
#include "korvo/Errors.h"
#include "korvo/NumberText.h"
#include "korvo/StringFormat.h"
#include "korvo/System.h"
#include "korvo/windows/WideText.h"
#include "winapi/linux.h"

#include <string>

namespace korvo::win32 {

namespace {

// A negative size becomes 0, which makes LoadImageW use the image's actual size because
// LR_DEFAULTSIZE is not passed.
int loadSize(int32_t size)
{
    return size < 0 ? 0 : static_cast<int>(size);
}

}

P<IURI> makeSystemIconURI(int32_t index)
{
    return createURI(CStringFormat(String("winsysicon:%d")).pushInt(index).toString());
}

P<IURI> makeIconFileURI(const String& filePath, int32_t index)
{
    const P<IURI> file = nativePathToURI(filePath);
    return adopt<IURI>(new CURI("iconfile", file->getPath(), file->getHost(), String(), String(), String(),
                                String::fromInt(index)));
}

int32_t getSystemIconIndexOfURI(const IURI& uri)
{
    if (!uri.hasScheme("winsysicon"))
        throw CURITypeNotSupportedError(&uri);
    return parseInt(uri.getSchemeSpecificPart());
}

String getIconFilePathOfURI(const IURI& uri)
{
    if (!uri.hasScheme("iconfile"))
        throw CURITypeNotSupportedError(&uri);
    // Rebuilds the file address from path and host alone, so the icon index in the fragment stays
    // out of the native path.
    const CURI file("file", uri.getPath(), uri.getHost(), String(), String(), String(), String());
    return uriToNativePath(&file, false);
}

int32_t getIconFileIndexOfURI(const IURI& uri)
{
    if (!uri.hasScheme("iconfile"))
        throw CURITypeNotSupportedError(&uri);
    const String fragment = uri.getFragment();
    if (fragment.isNull() || fragment.isEmpty())
        return -1;
    const int32_t index = parseInt(fragment);
    // A missing fragment and a negative one both give -1, so callers have one value to test: a
    // fragment of -5 gives -1, one of 3 gives 3.
    return index < 0 ? -1 : index;
}

HICON loadIconFromURI(const IURI* uri, int32_t width, int32_t height)
{
    const int loadWidth = loadSize(width);
    const int loadHeight = loadSize(height);
    return loadFromResourceURI<HICON>(
        uri,
        [&](HMODULE module, const char16_t* name) {
            return static_cast<HICON>(LoadImageW(module, name, IMAGE_ICON, loadWidth, loadHeight, LR_SHARED));
        },
        [](HICON icon) { return winapi::isIcon(icon); },
        [&](const IURI& file) -> HICON {
            const String path = uriToNativePath(&file, false);
            if (path.isNull() || path.isEmpty())
                return nullptr;
            const std::u16string wide = wideTextOf(path);
            return static_cast<HICON>(
                LoadImageW(nullptr, wide.c_str(), IMAGE_ICON, loadWidth, loadHeight, LR_LOADFROMFILE | LR_SHARED));
        });
}

}
