// The factories of the operations; each answers the only reference to a new
// object.
#pragma once

#include "lumivex/history/operations/Operation.h"
#include "lumivex/history/operations/OperationHistory.h"

namespace lvx {

korvo::P<COperationHistory> createOperationHistory();
korvo::P<IOperation> createGreyScaleOperation();
korvo::P<IOperation> createSepiaOperation();
korvo::P<IOperation> createInverseOperation();
korvo::P<IOperation> createOptimizeOperation();
korvo::P<IOperation> createRotateOperation(int32_t angle);
// Either file may be null.
korvo::P<IOperation> createRedEyeOperation(korvo::P<korvo::IURI> redoFile, korvo::P<korvo::IURI> undoFile);

// The operation for a type string of the history file, compared exactly:
// "rotate" (angle 0), "optimize", "sepia", "GreyScale", "Inverse", "redeye"
// (no files), "list"; null for any other type.
korvo::P<IOperation> createOperationForType(const korvo::String& type);

}
