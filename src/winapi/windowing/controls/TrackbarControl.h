// The "msctls_trackbar32" system class, drawn by the layer.
#pragma once

namespace winapi {

class WindowTable;

// Enters the class in a new window table.
void addTrackbarClass(WindowTable& table);

}
