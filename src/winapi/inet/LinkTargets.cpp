// qinet_MakeLinkTargetURL: one fixed https pattern, every value
// percent-encoded so that no text can change what the address names.
#include "winapi/ole32.h"
#include "winapi/quil_inet.h"

#include <cstring>
#include <string>

namespace {

constexpr const char* linkBase = "https://www.quillomar.com/go/";

bool isUnreserved(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.'
        || c == '_' || c == '~';
}

// Each byte of the Latin-1 text that a URI does not allow as is becomes %XX.
void appendEncoded(std::string& address, const char* text)
{
    static constexpr char hexDigits[] = "0123456789ABCDEF";
    if (!text)
        return;
    for (const char* at = text; *at; ++at) {
        const auto c = static_cast<unsigned char>(*at);
        if (isUnreserved(c)) {
            address += static_cast<char>(c);
        } else {
            address += '%';
            address += hexDigits[c >> 4];
            address += hexDigits[c & 0xF];
        }
    }
}

}

char* qinet_MakeLinkTargetURL(const char* linkKey, const char* product, const char* version, const char* edition,
                              const char* language, int32_t)
{
    if (!linkKey || !*linkKey)
        return nullptr;
    std::string address = linkBase;
    appendEncoded(address, linkKey);
    const struct {
        const char* name;
        const char* value;
    } query[] = {{"?product=", product}, {"&version=", version}, {"&edition=", edition}, {"&lang=", language}};
    for (const auto& parameter : query) {
        address += parameter.name;
        appendEncoded(address, parameter.value);
    }
    auto* copy = static_cast<char*>(CoTaskMemAlloc(address.size() + 1));
    if (copy)
        std::memcpy(copy, address.c_str(), address.size() + 1);
    return copy;
}
