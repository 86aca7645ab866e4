// The errors of the GUI builder, each localized by its key with the English
// text as default before the placeholders are filled in.
#pragma once

#include "korvo/String.h"

#include <cstdint>

namespace korvo::gui {

// A line counted from 1 as text; "?" when it is 0 or less (not known).
String lineText(int32_t line);

// CParseError: the file (its file name) is not well-formed XML.
[[noreturn]] void throwXMLParseError(const String& fileName, int32_t line);
// CParseError: an element of the file (its whole URI text) lacks the attribute.
[[noreturn]] void throwMissingAttribute(const String& fileText, int32_t line, const String& name);
// CError: the file (its whole URI text) includes itself through its includes.
[[noreturn]] void throwIncludeCycle(const String& fileText);
[[noreturn]] void throwComponentNotFound(const String& id);
[[noreturn]] void throwNeedParent();
[[noreturn]] void throwUnknownLayout(const String& type);
[[noreturn]] void throwUnknownComponentType(const String& type);
[[noreturn]] void throwInvalidWindowSystem(const String& id);
[[noreturn]] void throwNoSizeLimitType();
[[noreturn]] void throwUnknownSizeLimitType(const String& type);
[[noreturn]] void throwUnknownSizeType(const String& type);
[[noreturn]] void throwUnknownScrollType(const String& type);
[[noreturn]] void throwUnknownSplitPanelType(const String& orientation);

}
