// The items of a comma-separated attribute list, each without leading and
// trailing blanks, tabs, carriage returns and line feeds. Every item counts:
// an empty text is one empty item.
#pragma once

#include <string_view>
#include <vector>

namespace korvo::gui::skin {

std::string_view trimListItem(std::string_view item);
std::vector<std::string_view> splitList(std::string_view text);

}
