// Sepia: a colour operation (type "sepia").
#pragma once

#include "lumivex/history/operations/ColorOperation.h"

namespace lvx {

class COperationSepia : public CColorOperation {
public:
    COperationSepia() : CColorOperation("sepia", "lvx.OperationSepia.redoUndodescription", "Sepia") {}

protected:
    void mapRow(const uint8_t* source, uint8_t* target, int32_t width) const override;
};

}
