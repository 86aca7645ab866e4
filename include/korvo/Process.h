// Child processes, started for the URI of an executable through a process
// factory (usually the global manager, see korvo::startProcess in
// korvo/ProcessManager.h).
//
// The program does not wait for its children: releasing a process object
// leaves the process running.
#pragma once

#include "korvo/IBase.h"
#include "korvo/P.h"
#include "korvo/String.h"
#include "korvo/URI.h"

#include <cstdint>
#include <optional>

namespace korvo {

class IProcess : public virtual IBase {
public:
    // Does not wait.
    virtual bool hasEnded() = 0;
    // -1 while the process runs.
    virtual int32_t getExitCode() = 0;
};

// The arguments that may be left out: unset means not given.
using OptionalFolder = std::optional<P<IURI>>;
// Carries no meaning yet; the platform's factory ignores it and callers
// leave it unset.
using OptionalReserved = std::optional<P<IBase>>;

class IProcessFactory : public virtual IBase {
public:
    // Null when the factory does not serve the URI. arguments is the null
    // string for none.
    virtual P<IProcess> tryStartProcess(const IURI* executable, const String& arguments,
                                        const OptionalFolder& workingFolder = std::nullopt,
                                        const OptionalReserved& reserved = std::nullopt) = 0;
    // As tryStartProcess, but a URI that is not served throws
    // CURITypeNotSupportedError.
    virtual P<IProcess> startProcess(const IURI* executable, const String& arguments,
                                     const OptionalFolder& workingFolder = std::nullopt,
                                     const OptionalReserved& reserved = std::nullopt) = 0;
};

}
