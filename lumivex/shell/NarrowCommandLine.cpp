#include "lumivex/shell/NarrowCommandLine.h"

#include "lumivex/util/FileNameText.h"

namespace lvx {

std::string narrowCommandLine(int argumentCount, const char* const* arguments)
{
    if (argumentCount < 2 || !arguments[1])
        return {};
    const std::string_view first = arguments[1];
    if (first.find_first_of(" \t\"") == std::string_view::npos)
        return std::string(first);
    std::string quoted = "\"";
    for (const char c : first) {
        if (c == '"')
            quoted += '"';
        quoted += c;
    }
    return quoted + '"';
}

korvo::String commandLineText(std::string_view narrowCommandLine)
{
    return stringOfFileName(narrowCommandLine);
}

}
