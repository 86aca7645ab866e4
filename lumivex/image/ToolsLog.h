// The log entries of the picture tools: errors on the channel
// "freeImageTools", written only while the framework's log manager runs.
#pragma once

#include "korvo/String.h"

#include <cstdint>

namespace lvx {

void logCmykPicture(const korvo::String& path);
void logInsaneSize(const korvo::String& path, int64_t width, int64_t height);
void logNot32Bits(const korvo::String& path);

}
