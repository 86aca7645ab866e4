// Framework objects of no interface: stand-ins for user objects, and for
// factories of another kind where a factory is looked up by key.
#pragma once

#include "korvo/Object.h"

namespace testsupport {

class CPlainObject : public korvo::CObject {};

class CForeignFactory : public korvo::CObject {};

}
