/*
 * Tests for a trailing path separator and adds a missing one; an empty path counts as having none.
 */
#include "korvo/windows/NativeSeparator.h"

namespace korvo::win32 {

bool endsWithSeparator(const String& path)
{
    const int32_t length = path.length();
    return length > 0 && path->charAt(length - 1) == nativeSeparator;
}

String withTrailingSeparator(const String& path)
{
    return endsWithSeparator(path) ? path : concatLatin1(path, "/");
}

}
