/*
 * Turns a type's run-time name into readable text by demangling it, keeps the raw name when that
 * fails, and appends the suffix.
 */
#include "korvo/TypeName.h"

#include <cstdlib>
#include <cxxabi.h>
#include <memory>
#include <string>

namespace korvo {

String readableTypeName(const std::type_info& type, const char* suffix)
{
    int status = 0;
    std::unique_ptr<char, decltype(&std::free)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), &std::free);
    std::string name = status == 0 && demangled ? demangled.get() : type.name();
    name += suffix;
    return String::fromLatin1(name.c_str());
}

}
