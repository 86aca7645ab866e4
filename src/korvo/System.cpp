/*
 * Passes path and URI conversions to the global system service; requireSystem throws a CError
 * while none is set, so its callers need no null test.
 */
#include "korvo/System.h"

#include "korvo/Errors.h"

namespace korvo {

P<ISystem> ISystem::global;

P<ISystem> requireSystem()
{
    P<ISystem> system = ISystem::global;
    if (!system)
        throw CError("The system service is not available.");
    return system;
}

String uriToNativePath(const IURI* uri, bool allowOtherSchemes)
{
    return requireSystem()->uriToNativePath(uri, allowOtherSchemes);
}

P<IURI> nativePathToURI(const String& path)
{
    return requireSystem()->nativePathToURI(path);
}

}
