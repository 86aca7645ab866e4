// shlwapi: registry tree deletion and DLL versions.
#pragma once

#include "winapi/base.h"
#include "winapi/kernel32.h"
