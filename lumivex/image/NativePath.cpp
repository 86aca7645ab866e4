/*
 * Converts paths through the shared file name helpers, UTF-8 reaching UTF-16 by way of
 * korvo::String.
 */
#include "lumivex/image/NativePath.h"

#include "lumivex/shell/WideText.h"
#include "lumivex/util/FileNameText.h"

namespace lvx {

std::string utf8PathOf(const korvo::String& path)
{
    return fileNameBytesOf(path);
}

std::u16string widePathOf(const std::string& utf8Path)
{
    return unitsOf(stringOfFileName(utf8Path));
}

}
