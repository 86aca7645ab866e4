// Facts about the process and the machine: process id, processors, memory
// and the operating system's name.
#include "winapi/kernel32.h"
#include "winapi/linux.h"
#include "winapi/support/Utf.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <sys/resource.h>
#include <sys/sysinfo.h>
#include <sys/utsname.h>
#include <unistd.h>

namespace {

// The user part of a 64-bit address space (47 bits), as on x64.
constexpr uint64_t addressSpaceSize = uint64_t{1} << 47;

// The architecture is that of the build, chosen by the preprocessor, so a 32-bit x86 build reports
// INTEL even when it runs on a 64-bit kernel.
WORD buildArchitecture()
{
#if defined(__x86_64__)
    return PROCESSOR_ARCHITECTURE_AMD64;
#elif defined(__i386__)
    return PROCESSOR_ARCHITECTURE_INTEL;
#elif defined(__aarch64__)
    return PROCESSOR_ARCHITECTURE_ARM64;
#elif defined(__arm__)
    return PROCESSOR_ARCHITECTURE_ARM;
#else
    return PROCESSOR_ARCHITECTURE_UNKNOWN;
#endif
}

// The kibibyte figure of one "Name:   123 kB" line of a /proc file, in
// bytes; false when the file or the line is missing.
bool readKibibytes(const char* path, const char* name, uint64_t& bytes)
{
    // The "e" in the mode opens the file close-on-exec, so a program started meanwhile does not
    // inherit it.
    FILE* file = fopen(path, "re");
    if (!file)
        return false;
    char line[256];
    const size_t nameLength = strlen(name);
    bool found = false;
    while (!found && fgets(line, sizeof line, file)) {
        unsigned long long kibibytes = 0;
        // The colon must follow the name at once, so a longer field name that merely begins with
        // `name` does not match. The index is in range because strncmp has already matched that
        // many characters of the line.
        if (strncmp(line, name, nameLength) == 0 && line[nameLength] == ':'
            && sscanf(line + nameLength + 1, "%llu", &kibibytes) == 1) {
            // `bytes` is written only on a match, so a caller's earlier value survives a failed
            // read. A figure of 2048 kB gives 2097152.
            bytes = static_cast<uint64_t>(kibibytes) * 1024u;
            found = true;
        }
    }
    fclose(file);
    return found;
}

}

DWORD WINAPI GetCurrentProcessId()
{
    return static_cast<DWORD>(getpid());
}

// Each sysconf result may be -1 or 0 on failure; the fallbacks are a page of 4096 bytes and one
// processor, so callers can divide by either figure.
void WINAPI GetSystemInfo(LPSYSTEM_INFO systemInfo)
{
    if (!systemInfo)
        return;
    *systemInfo = SYSTEM_INFO{};
    const long processors = sysconf(_SC_NPROCESSORS_ONLN);
    const long pageSize = sysconf(_SC_PAGESIZE);
    systemInfo->wProcessorArchitecture = buildArchitecture();
    systemInfo->dwPageSize = pageSize > 0 ? static_cast<DWORD>(pageSize) : 4096u;
    systemInfo->dwAllocationGranularity = systemInfo->dwPageSize;
    systemInfo->lpMinimumApplicationAddress = reinterpret_cast<LPVOID>(uintptr_t{0x10000});
    // The top 64 KiB and one more byte are left out: 2^47 - 0x10001 is 0x7FFFFFFEFFFF, which
    // matches the 32-bit form, where 2^31 - 0x10001 is 0x7FFEFFFF.
    systemInfo->lpMaximumApplicationAddress = reinterpret_cast<LPVOID>(
        static_cast<uintptr_t>(sizeof(void*) >= 8 ? addressSpaceSize - 0x10001 : 0x7FFEFFFFu));
    systemInfo->dwNumberOfProcessors = processors > 0 ? static_cast<DWORD>(processors) : 1u;
    const DWORD maskBits = systemInfo->dwNumberOfProcessors < 64 ? systemInfo->dwNumberOfProcessors : 64u;
    // One bit for each processor: 4 processors give (1 << 4) - 1 = 0xF. A shift by the full width
    // of the type is undefined, so a count that fills the mask takes the all-ones branch.
    systemInfo->dwActiveProcessorMask =
        maskBits >= sizeof(DWORD_PTR) * 8 ? ~DWORD_PTR{0} : (DWORD_PTR{1} << maskBits) - 1;
}

// Figures come from sysinfo first and are then replaced by those of /proc/meminfo where these can
// be read, so a missing /proc still leaves usable numbers.
void WINAPI GlobalMemoryStatus(LPMEMORYSTATUS buffer)
{
    if (!buffer)
        return;
    // The caller's length is kept across the reset, which would otherwise zero it.
    const DWORD length = buffer->dwLength;
    *buffer = MEMORYSTATUS{};
    buffer->dwLength = length;

    uint64_t totalPhysical = 0;
    uint64_t availablePhysical = 0;
    uint64_t totalSwap = 0;
    uint64_t freeSwap = 0;
    struct sysinfo facts {};
    if (sysinfo(&facts) == 0) {
        // sysinfo counts in units of mem_unit bytes; a unit of 0 is taken as 1 so that the totals
        // are not wiped out.
        const uint64_t unit = facts.mem_unit ? facts.mem_unit : 1u;
        totalPhysical = uint64_t{facts.totalram} * unit;
        availablePhysical = (uint64_t{facts.freeram} + uint64_t{facts.bufferram}) * unit;
        totalSwap = uint64_t{facts.totalswap} * unit;
        freeSwap = uint64_t{facts.freeswap} * unit;
    }
    // MemAvailable also counts the page cache the kernel can drop.
    uint64_t bytes = 0;
    if (readKibibytes("/proc/meminfo", "MemTotal", bytes))
        totalPhysical = bytes;
    if (readKibibytes("/proc/meminfo", "MemAvailable", bytes))
        availablePhysical = bytes;
    // The two figures may come from different sources or moments. Without this cap the unsigned
    // subtraction for the memory load could wrap.
    if (availablePhysical > totalPhysical)
        availablePhysical = totalPhysical;
    if (freeSwap > totalSwap)
        freeSwap = totalSwap;

    uint64_t totalVirtual = sizeof(void*) >= 8 ? addressSpaceSize : uint64_t{1} << 31;
    rlimit limit{};
    // A limit on the address space lowers the total, but one above the platform's own size does
    // not raise it.
    if (getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY && limit.rlim_cur < totalVirtual)
        totalVirtual = limit.rlim_cur;
    uint64_t mapped = 0;
    // The result is ignored on purpose: when the line cannot be read, `mapped` stays 0 and the
    // whole space counts as available.
    readKibibytes("/proc/self/status", "VmSize", mapped);

    buffer->dwTotalPhys = totalPhysical;
    buffer->dwAvailPhys = availablePhysical;
    // The page file figures are physical memory plus swap, not swap alone.
    buffer->dwTotalPageFile = totalPhysical + totalSwap;
    buffer->dwAvailPageFile = availablePhysical + freeSwap;
    buffer->dwTotalVirtual = totalVirtual;
    buffer->dwAvailVirtual = mapped < totalVirtual ? totalVirtual - mapped : 0;
    // A whole percentage, rounded down: 16 GiB in total with 4 GiB available gives 75. An unknown
    // total gives 0 instead of a division by zero.
    buffer->dwMemoryLoad =
        totalPhysical ? static_cast<DWORD>((totalPhysical - availablePhysical) * 100 / totalPhysical) : 0;
}

// System name, a space and the kernel release; the space is left out with an empty release, and
// the text is empty when uname fails.
std::u16string winapi::operatingSystemName()
{
    utsname names{};
    if (uname(&names) != 0)
        return {};
    // The kernel's names are ASCII; anything else is kept byte for byte.
    std::u16string text = utf16FromLatin1(names.sysname);
    if (names.release[0])
        text += u' ' + utf16FromLatin1(names.release);
    return text;
}
