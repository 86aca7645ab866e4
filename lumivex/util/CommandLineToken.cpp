#include "lumivex/util/CommandLineToken.h"

#include "lumivex/shell/WideText.h"

#include <string>

namespace lvx {

using korvo::String;

korvo::String firstCommandLineToken(const String& text)
{
    const std::u16string characters = unitsOf(text);
    const auto piece = [&](size_t from, size_t to) {
        return String::fromWideCount(characters.data() + from, static_cast<int32_t>(to - from));
    };
    bool quoted = false;
    size_t start = 0;
    for (size_t i = 0; i < characters.size(); ++i) {
        const char16_t c = characters[i];
        if (i == 0) {
            quoted = c == u'"';
            start = quoted || c == u' ' ? 1 : 0;
            continue;
        }
        if (c == u'"' || (c == u' ' && !quoted)) {
            if (i > start)
                return piece(start, i);
            break;
        }
    }
    if (!characters.empty() && start < characters.size())
        return piece(start, characters.size());
    return String::emptyUTF8();
}

}
