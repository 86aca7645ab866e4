// Inverted colours: a colour operation (type "Inverse").
#pragma once

#include "lumivex/history/operations/ColorOperation.h"

namespace lvx {

class COperationInverse : public CColorOperation {
public:
    COperationInverse() : CColorOperation("Inverse", "lvx.InvertColors", "Invert Colors") {}

protected:
    void mapRow(const uint8_t* source, uint8_t* target, int32_t width) const override;
};

}
