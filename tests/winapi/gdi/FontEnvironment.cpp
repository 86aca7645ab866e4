// The GDI tests measure text with the DejaVu fonts only.
#include "support/display/PinnedFonts.h"
