#include "korvo/System.h"

#include "korvo/Errors.h"

namespace korvo {

P<ISystem> ISystem::global;

namespace {

ISystem& systemService()
{
    ISystem* system = ISystem::global.get();
    if (!system)
        throw CError("The system service is not available.");
    return *system;
}

}

String uriToNativePath(const IURI* uri, bool allowOtherSchemes)
{
    return systemService().uriToNativePath(uri, allowOtherSchemes);
}

P<IURI> nativePathToURI(const String& path)
{
    return systemService().nativePathToURI(path);
}

}
