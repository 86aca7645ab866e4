// The log entry of an error that a step catches and gets over: level error
// on the channel "lvx", "Exception during '<label>' (<title>): <description>"
// ("Exception during (" ... for a null label). Written only while the
// framework's log manager runs; no dialog.
#pragma once

#include "korvo/Errors.h"
#include "korvo/String.h"

namespace lvx {

void logException(const korvo::CException& exception, const korvo::String& label);

}
