// The start of the framework's fuzz targets: the process-wide state is set up
// once, before the first input, as a program's main does.
#include "korvo/StaticSetUp.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    korvo::setUpStatics();
    return 0;
}
