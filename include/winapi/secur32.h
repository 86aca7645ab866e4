// secur32: the user's name in the platform's formats.
#pragma once

#include "winapi/base.h"
