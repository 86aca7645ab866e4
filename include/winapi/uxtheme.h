// uxtheme: the handle of the visual-style functions, which the native
// window system looks up by name at run time (the layer has no such
// library, so none is found).
#pragma once

#include "winapi/base.h"

struct HTHEME__;
using HTHEME = HTHEME__*;
