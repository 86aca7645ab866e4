// For test programs that measure text: include in one source file of the
// program. Before any test (and so before fontconfig starts) it points
// FONTCONFIG_FILE at fonts.conf beside this file, so the program sees the
// DejaVu fonts only and extents are the same on every machine. What
// fontconfig, Pango and GLib keep for the life of the process (font caches,
// type registrations) is no leak of the program's.
#pragma once

#include <cstdlib>
#include <string>

namespace testsupport {

inline std::string pinnedFontsConf()
{
    std::string path = __FILE__;
    path.resize(path.rfind('/'));
    return path + "/fonts.conf";
}

}

namespace {

const bool fontsPinned = setenv("FONTCONFIG_FILE", testsupport::pinnedFontsConf().c_str(), 1) == 0;

}

extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n"
           "leak:libpango-1.0.so\n"
           "leak:libpangoft2-1.0.so\n"
           "leak:libpangocairo-1.0.so\n"
           "leak:libglib-2.0.so\n"
           "leak:libgobject-2.0.so\n";
}
