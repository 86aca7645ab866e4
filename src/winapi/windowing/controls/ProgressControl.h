// The "msctls_progress32" class (winapi/comctl32/progress.h), drawn by the
// layer.
#pragma once

namespace winapi {

class WindowTable;

void addProgressClass(WindowTable& table);

}
