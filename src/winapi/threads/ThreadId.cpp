/*
 * Answers with the kernel's own thread id, which is never 0.
 */
#include "winapi/kernel32.h"

#include <unistd.h>

DWORD WINAPI GetCurrentThreadId()
{
    return static_cast<DWORD>(gettid());
}
