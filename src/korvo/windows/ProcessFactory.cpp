/*
 * Starts programs named by a URI. tryStartProcess answers null for an address of a kind it does
 * not run, and startProcess turns that null into CURITypeNotSupportedError. A start that fails is
 * never a null: it leaves both methods as an exception from the CProcess constructor.
 */
#include "korvo/windows/ProcessFactory.h"

#include "korvo/Errors.h"
#include "korvo/windows/ProcessImpl.h"

namespace korvo::win32 {

P<IProcess> CProcessFactory::tryStartProcess(const IURI* executable, const String& arguments,
                                             const OptionalFolder& workingFolder, const OptionalReserved&)
{
    if (!executable)
        throw CInvalidArgError(String::fromLatin1Literal("executable == null"),
                               String::fromLatin1Literal("tryStartProcess"));
    // A relative address passes even though it does not match the "file" scheme.
    if (!executable->hasScheme(String::fromLatin1Literal("file")) && !executable->isRelative())
        return nullptr;
    return adopt<IProcess>(new CProcess(executable, arguments, workingFolder));
}

P<IProcess> CProcessFactory::startProcess(const IURI* executable, const String& arguments,
                                          const OptionalFolder& workingFolder, const OptionalReserved& reserved)
{
    P<IProcess> process = tryStartProcess(executable, arguments, workingFolder, reserved);
    if (!process)
        throw CURITypeNotSupportedError(executable);
    return process;
}

}
