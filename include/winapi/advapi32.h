// advapi32: the registry and the user's name.
#pragma once

#include "winapi/base.h"
#include "winapi/kernel32.h"
