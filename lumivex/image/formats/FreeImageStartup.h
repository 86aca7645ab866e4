// FreeImage's start-up: FreeImage_Initialise once per process, and libtiff's
// report handlers set (FreeImageTiffReports.h), before any picture tools are
// used. The program's start-up calls it first; the picture tools call it
// too, so no use can come before it. Any thread.
#pragma once

namespace lvx {

void initialiseFreeImage();
// The program's end: after it no picture tool may run again.
void deinitialiseFreeImage();

}
