/*
 * Splits attribute lists at commas and trims the items without copying: the views point into the
 * caller's text, which must outlive them.
 */
#include "ListItems.h"

namespace korvo::gui::skin {

std::string_view trimListItem(std::string_view item)
{
    constexpr std::string_view blanks = " \t\r\n";
    const size_t first = item.find_first_not_of(blanks);
    if (first == std::string_view::npos)
        return {};
    return item.substr(first, item.find_last_not_of(blanks) - first + 1);
}

// The text "a, ,b" gives "a", an empty item and "b".
std::vector<std::string_view> splitList(std::string_view text)
{
    std::vector<std::string_view> items;
    for (;;) {
        const size_t comma = text.find(',');
        items.push_back(trimListItem(text.substr(0, comma)));
        if (comma == std::string_view::npos)
            return items;
        text.remove_prefix(comma + 1);
    }
}

}
