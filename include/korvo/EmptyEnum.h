// An enumeration without elements, handed out where nothing stands behind
// an enumeration (a missing partition or registry key).
#pragma once

#include "korvo/Enumerations.h"
#include "korvo/Object.h"

namespace korvo {

class CEmptyEnum : public CObject, public IEnum {
public:
    bool hasMoreElements() override;
    int32_t getCount() override;
    // Throws CEndOfEnumError.
    PC<IBase> next() override;
    void reset() override;
    // Throws CEndOfEnumError.
    P<IBase> nextElement() override;
};

P<IEnum> createEmptyEnum();

}
