// Umbrella header of our Win32 stand-in.
#pragma once

#include "winapi/base.h"
#include "winapi/kernel32.h"
#include "winapi/ole32.h"
#include "winapi/user32.h"
#include "winapi/winmm.h"
