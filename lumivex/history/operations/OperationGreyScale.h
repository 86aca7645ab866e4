// Grey scale: a colour operation (type "GreyScale").
#pragma once

#include "lumivex/history/operations/ColorOperation.h"

namespace lvx {

class COperationGreyScale : public CColorOperation {
public:
    COperationGreyScale() : CColorOperation("GreyScale", "lvx.operationGreyScale.redoUndodescription", "Greyscale")
    {
    }

protected:
    void mapRow(const uint8_t* source, uint8_t* target, int32_t width) const override;
};

}
