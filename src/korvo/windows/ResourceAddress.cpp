/*
 * Turns handles and module resources into URIs and back. A "winHandle" address carries the handle
 * as a decimal number in its path; a "winModRes" address carries a resource name in the path and
 * the module, if any, as a number in the authority. The readers undo what the makers do, and
 * loadMenuFromURI builds on them through loadFromResourceURI.
 */
#include "korvo/windows/ResourceAddress.h"

#include "ResourceLoading.h"

#include "korvo/CURI.h"
#include "korvo/NumberText.h"
#include "winapi/kernel32.h"
#include "winapi/linux.h"

#include <cstdint>

namespace korvo::win32 {

namespace {

constexpr int32_t applicationIconId = 101;

// The path without its leading "/"; the null string without a path.
String pathBody(const IURI& uri)
{
    const String path = uri.getPath();
    if (path.isNull())
        return path;
    if (path.length() > 0 && path->charAt(0) == '/')
        return path.substring(1, path.length());
    return path;
}

}

P<IURI> makeHandleURI(const void* handle)
{
    // The whole pointer, signed: a 32-bit "%d" would cut 64-bit handles.
    const auto value = static_cast<int64_t>(reinterpret_cast<intptr_t>(handle));
    const String path = prependLatin1("/", String::fromInt64(value));
    return adopt<IURI>(new CURI("winHandle", path, String(), String(), String(), String(), String()));
}

P<IURI> makeModuleResourceURI(const String& resourceName)
{
    const String path = prependLatin1("/", resourceName).replaceLatin1("#", "*");
    return adopt<IURI>(new CURI("winModRes", path, String(), String(), String(), String(), String()));
}

P<IURI> getApplicationIconURI()
{
    return makeModuleResourceURI(prependLatin1("*", String::fromInt(applicationIconId)));
}

HMODULE getModuleOfURI(const IURI& uri)
{
    const String authority = uri.getAuthority();
    // No authority stands for the module of the running program.
    if (authority.isNull() || authority.isEmpty())
        return GetModuleHandleW(nullptr);
    // Only a key of the layer's module and resource tables, never read through.
    return reinterpret_cast<HMODULE>(static_cast<intptr_t>(parseInt64(authority)));
}

String getResourceNameOfURI(const IURI& uri)
{
    const String body = pathBody(uri);
    if (body.isNull())
        return body;
    return body.replaceLatin1("*", "#");
}

void* getHandleOfURI(const IURI& uri)
{
    const String body = pathBody(uri);
    if (body.isNull())
        return nullptr;
    return reinterpret_cast<void*>(static_cast<intptr_t>(parseInt64(body)));
}

HMENU loadMenuFromURI(const IURI* uri)
{
    // A "winModRes" address loads a new menu, which must be destroyed unless a window takes it; a
    // "winHandle" address gives the existing one.
    return loadFromResourceURI<HMENU>(
        uri, [](HMODULE module, const char16_t* name) { return LoadMenuW(module, name); },
        [](HMENU menu) { return IsMenu(menu) != FALSE; }, [](const IURI&) -> HMENU { return nullptr; });
}

}
