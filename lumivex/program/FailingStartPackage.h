// Test hook of the program entry: a package whose start always fails, added
// after the framework's packages when the environment variable
// LUMIVEX_FAIL_PACKAGE_START is set (its text is the error's description).
#pragma once

#include "korvo/P.h"

namespace korvo {
class IPackage;
}

namespace lvx {

// The hook's package, or null when the variable is not set or empty.
korvo::P<korvo::IPackage> makeFailingStartPackageIfRequested();

}
