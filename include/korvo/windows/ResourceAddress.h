// Addresses of Windows handles and module resources.
//
//   winHandle:/<handle>      an icon or menu handle of this process, as a
//                            signed 64-bit decimal number (the full pointer)
//   winModRes://<module>/<name>
//                            a resource of a loaded module (the module handle
//                            in decimal; no authority: the program itself);
//                            every "#" of the name is written as "*"
//
// Readers never use a number from an address as a pointer: a "winHandle"
// number is looked up in the layer's tables, a module number is only a key
// of its resource table, so a forged address names nothing. Free functions,
// callable from any thread.
#pragma once

#include "korvo/P.h"
#include "korvo/String.h"
#include "korvo/URI.h"
#include "winapi/user32.h"

namespace korvo::win32 {

// The "winHandle" address of an icon or menu handle.
P<IURI> makeHandleURI(const void* handle);
// The "winModRes" address of a resource of the program ("#101" gives the
// path "/*101").
P<IURI> makeModuleResourceURI(const String& resourceName);
// The program's icon group 101.
P<IURI> getApplicationIconURI();

// The module of a "winModRes" address: its authority as a whole decimal
// number, else the program's module. CParseError for any other authority.
HMODULE getModuleOfURI(const IURI& uri);
// The resource name of the address's path ("/" removed, "*" back to "#");
// the null string without a path.
String getResourceNameOfURI(const IURI& uri);
// The number of a "winHandle" path, all 64 bits of it; null without a path.
// CParseError when the path is no decimal number.
void* getHandleOfURI(const IURI& uri);

// The menu of a "winModRes" address (a new menu, loaded from the module) or
// of a "winHandle" address (the live menu it names, not a copy); null for
// other schemes, a missing name, a resource that does not load, or a number
// that names no menu.
HMENU loadMenuFromURI(const IURI* uri);

}
