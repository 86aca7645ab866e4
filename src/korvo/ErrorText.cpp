#include "ErrorText.h"

namespace korvo {

String replacePlaceholder(const String& text, const char* placeholder, const String& value)
{
    return text.replace(String::fromLatin1Literal(placeholder), value);
}

String nativePathOf(const IURI& uri)
{
    return uri.toString();
}

}
