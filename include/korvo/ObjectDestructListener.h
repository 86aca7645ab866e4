// Told when an object it watches is being disposed of, while the object is
// still whole. Objects that offer it keep their listeners in frail lists
// (korvo/FrailArray.h).
#pragma once

#include "korvo/IBase.h"

namespace korvo {

class IObjectDestructListener : public virtual IBase {
public:
    virtual void objectDestroyed(IBase* object) = 0;
};

}
