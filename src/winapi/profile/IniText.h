// The text of an ini file and the lookup of one value in it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace winapi {

// The file's bytes as UTF-16: UTF-16LE after its byte-order mark, else
// UTF-8 (without a byte-order mark) when every byte sequence is valid UTF-8,
// else Latin-1.
std::u16string decodeIniText(std::string_view bytes);

// The value of the first key `key` in the first section `section`, both
// compared ignoring ASCII case; blanks around it and one pair of enclosing
// quotes removed. Nothing when the section or the key is missing.
std::optional<std::u16string> findIniValue(std::u16string_view text, std::u16string_view section,
                                           std::u16string_view key);

}
