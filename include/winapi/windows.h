// Umbrella header of our Win32 stand-in.
#pragma once

#include "winapi/advapi32.h"
#include "winapi/base.h"
#include "winapi/comdlg32.h"
#include "winapi/kernel32.h"
#include "winapi/ole32.h"
#include "winapi/secur32.h"
#include "winapi/shell32.h"
#include "winapi/shlwapi.h"
#include "winapi/user32.h"
#include "winapi/winmm.h"
