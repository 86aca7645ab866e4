#include "lumivex/shell/NarrowCommandLine.h"

namespace lvx {

std::string narrowCommandLine(int argumentCount, const char* const* arguments)
{
    if (argumentCount < 2 || !arguments[1])
        return {};
    const std::string first = arguments[1];
    if (first.find(' ') == std::string::npos)
        return first;
    return '"' + first + '"';
}

}
