// The scheme dispatch of the loaders of resource addresses (icons, menus),
// written once for every kind of resource.
#pragma once

#include "korvo/String.h"
#include "korvo/URI.h"
#include "korvo/windows/ResourceAddress.h"
#include "korvo/windows/WideText.h"

#include <string>

namespace korvo::win32 {

// What the address names, as a THandle. A "winModRes" address loads its
// named resource through fromModule(module, name) (null without a name); a
// "winHandle" address gives its handle when isLive(handle) finds a live one
// of the kind, else null; any other address goes to otherScheme(uri). A null
// address gives null.
template <class THandle, class FromModule, class IsLive, class OtherScheme>
THandle loadFromResourceURI(const IURI* uri, FromModule fromModule, IsLive isLive, OtherScheme otherScheme)
{
    if (!uri)
        return nullptr;
    if (uri->hasScheme("winModRes")) {
        const HMODULE module = getModuleOfURI(*uri);
        const String name = getResourceNameOfURI(*uri);
        if (name.isNull())
            return nullptr;
        const std::u16string wide = wideTextOf(name);
        return fromModule(module, wide.c_str());
    }
    if (uri->hasScheme("winHandle")) {
        const auto handle = static_cast<THandle>(getHandleOfURI(*uri));
        return isLive(handle) ? handle : nullptr;
    }
    return otherScheme(*uri);
}

}
