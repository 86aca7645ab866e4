/*
 * Copies a path byte by byte and escapes what may not stand plain in an address.
 */
#include "winapi/support/PercentEncoding.h"

namespace winapi {

std::string percentEncodePath(const std::string& path)
{
    static const char hexDigits[] = "0123456789ABCDEF";
    std::string out;
    for (const char c : path) {
        // A negative char would give an index outside hexDigits.
        const auto byte = static_cast<unsigned char>(c);
        const bool plain = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z')
            || (byte >= '0' && byte <= '9') || byte == '-' || byte == '_' || byte == '.' || byte == '~'
            || byte == '/';
        if (plain) {
            out += c;
        } else {
            out += '%';
            // High half first: 0xC3 becomes "%C3".
            out += hexDigits[byte >> 4];
            out += hexDigits[byte & 0xF];
        }
    }
    return out;
}

}
