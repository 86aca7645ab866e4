// The "STATIC" class (winapi/user32/statics.h), drawn by the layer.
#pragma once

namespace winapi {

class WindowTable;

void addStaticClass(WindowTable& table);

}
