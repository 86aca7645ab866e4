/*
 * Both directions go through the file-name conversions, so bytes that are no UTF-8 survive the way
 * there and back.
 */
#include "lumivex/util/NativePath.h"

#include "korvo/windows/WideText.h"
#include "lumivex/util/FileNameText.h"

namespace lvx {

std::string utf8PathOf(const korvo::String& path)
{
    return fileNameBytesOf(path);
}

std::u16string widePathOf(const std::string& utf8Path)
{
    return korvo::win32::wideTextOf(stringOfFileName(utf8Path));
}

}
