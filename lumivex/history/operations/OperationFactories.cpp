/*
 * Makes operations behind the IOperation interface, so that callers need none of the concrete
 * classes. There is one function for each kind, and createOperationForType picks among them by the
 * type name in a stored element.
 */
#include "lumivex/history/operations/OperationFactories.h"

#include "lumivex/history/operations/OperationGreyScale.h"
#include "lumivex/history/operations/OperationInverse.h"
#include "lumivex/history/operations/OperationOptimize.h"
#include "lumivex/history/operations/OperationRedEye.h"
#include "lumivex/history/operations/OperationRotate.h"
#include "lumivex/history/operations/OperationSepia.h"

#include <utility>

namespace lvx {

using korvo::P;

P<COperationHistory> createOperationHistory()
{
    return korvo::adopt(new COperationHistory);
}

P<IOperation> createGreyScaleOperation()
{
    return korvo::adopt(new COperationGreyScale);
}

P<IOperation> createSepiaOperation()
{
    return korvo::adopt(new COperationSepia);
}

P<IOperation> createInverseOperation()
{
    return korvo::adopt(new COperationInverse);
}

P<IOperation> createOptimizeOperation()
{
    return korvo::adopt(new COperationOptimize);
}

P<IOperation> createRotateOperation(int32_t angle)
{
    return korvo::adopt(new COperationRotate(angle));
}

P<IOperation> createRedEyeOperation(P<korvo::IURI> redoFile, P<korvo::IURI> undoFile)
{
    return korvo::adopt(new COperationRedEye(std::move(redoFile), std::move(undoFile)));
}

// Finds the name in a fixed table and calls the function beside it, so "sepia" leads to
// createSepiaOperation. The operation comes without the stored settings; readXML is the
// interface's step for those.
P<IOperation> createOperationForType(const korvo::String& type)
{
    struct SType {
        const char* name;
        P<IOperation> (*create)();
    };
    // The names are the key to stored elements, so changing the spelling of one, even in its mixed
    // case, would make existing elements unknown. Angle 0 and the null files are only starting
    // values.
    static const SType types[] = {
        {"rotate", [] { return createRotateOperation(0); }},
        {"optimize", createOptimizeOperation},
        {"sepia", createSepiaOperation},
        {"GreyScale", createGreyScaleOperation},
        {"Inverse", createInverseOperation},
        {"redeye", [] { return createRedEyeOperation(nullptr, nullptr); }},
        {"list", [] { return P<IOperation>(createOperationHistory()); }},
    };
    for (const SType& known : types) {
        if (type == korvo::String(known.name))
            return known.create();
    }
    // An unknown type gives null and not an error, so the caller has to check.
    return nullptr;
}

}
