#include "lumivex/shell/ProgramIcon.h"

#include "winapi/kernel32.h"
#include "winapi/linux.h"
#include "winapi/user32.h"

#include <cstddef>

// The icon file's bytes, placed in the read-only data by the assembler.
asm(".pushsection .rodata\n"
    ".balign 8\n"
    "lumivexProgramIconStart:\n"
    ".incbin \"" LUMIVEX_PROGRAM_ICON_FILE "\"\n"
    "lumivexProgramIconEnd:\n"
    ".popsection\n");
extern "C" const unsigned char lumivexProgramIconStart[];
extern "C" const unsigned char lumivexProgramIconEnd[];

namespace lvx {

namespace {

constexpr int programIconId = 101;

}

bool registerProgramIcon()
{
    const auto size = static_cast<size_t>(lumivexProgramIconEnd - lumivexProgramIconStart);
    return winapi::registerIconResource(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(programIconId),
                                        lumivexProgramIconStart, size);
}

}
