// The platform's process factory: starts a CProcess for a "file" URI or a URI
// without a scheme. Stateless; any thread may use it.
#pragma once

#include "korvo/Object.h"
#include "korvo/P.h"
#include "korvo/Process.h"

namespace korvo::win32 {

class CProcessFactory : public CObject, public IProcessFactory {
public:
    // Null for a URI of another scheme; the reserved argument is not used.
    P<IProcess> tryStartProcess(const IURI* executable, const String& arguments,
                                const OptionalFolder& workingFolder = std::nullopt,
                                const OptionalReserved& reserved = std::nullopt) override;
    // As tryStartProcess; a URI of another scheme throws
    // CURITypeNotSupportedError.
    P<IProcess> startProcess(const IURI* executable, const String& arguments,
                             const OptionalFolder& workingFolder = std::nullopt,
                             const OptionalReserved& reserved = std::nullopt) override;
};

}
