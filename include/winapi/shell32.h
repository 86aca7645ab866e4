// shell32: special folders, item-ID lists, shell folders, file operations
// and opening documents.
#pragma once

#include "winapi/base.h"
#include "winapi/kernel32.h"
#include "winapi/ole32.h"
#include "winapi/user32.h"
