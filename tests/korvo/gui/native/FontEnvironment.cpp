// The native window system's tests measure text with the DejaVu fonts only.
#include "support/display/PinnedFonts.h"
