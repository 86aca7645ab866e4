// kernel32: the umbrella of its areas, each in a header of its own.
#pragma once

#include "winapi/base.h"
#include "winapi/kernel32/errors.h"
#include "winapi/kernel32/files.h"
#include "winapi/kernel32/handles.h"
#include "winapi/kernel32/memory.h"
#include "winapi/kernel32/modules.h"
#include "winapi/kernel32/processes.h"
#include "winapi/kernel32/profile.h"
#include "winapi/kernel32/system.h"
#include "winapi/kernel32/threads.h"
#include "winapi/kernel32/time.h"
#include "winapi/kernel32/volumes.h"
