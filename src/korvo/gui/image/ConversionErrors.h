// The texts and errors of failed conversions.
#pragma once

#include "korvo/String.h"
#include "korvo/gui/image/ImageConversionError.h"
#include "korvo/gui/image/ImageScan.h"

namespace korvo::gui {

// The localised text of the key with %SOURCE% and %DEST% replaced by the
// texts of the source scan's pixel format and of the wanted format.
String conversionDetails(const char* key, const char* defaultText, const IImageScan* source,
                         const IPixelFormat* format);

// A scan that delivered fewer lines than its area promised.
CImageConversionError scanEndedError(int32_t linesRead, int32_t linesExpected);

}
