#include "ErrorText.h"

#include "korvo/Errors.h"
#include "korvo/System.h"

namespace korvo {

String replacePlaceholder(const String& text, const char* placeholder, const String& value)
{
    return text.replace(String::fromLatin1Literal(placeholder), value);
}

String nativePathOf(const IURI& uri)
{
    // A conversion that fails builds an error of its own, which asks for a
    // native path again: that one, and any failure, falls back to the text.
    thread_local bool converting = false;
    const P<ISystem> system = ISystem::global;
    if (!system || converting)
        return uri.toString();
    // Cleared however the conversion ends, also by an error that passes on.
    struct SConverting {
        SConverting() { converting = true; }
        ~SConverting() { converting = false; }
    };
    String path;
    try {
        const SConverting guard;
        path = system->uriToNativePath(&uri, true);
    } catch (const CException&) {
        path = String();
    }
    return path.isNull() || path.length() == 0 ? uri.toString() : path;
}

}
