// Addresses of icons: resources and handles (ResourceAddress.h), icons of
// the shell's system image list and icons inside files.
//
//   winsysicon:<index>             an icon of the system image list
//   iconfile://<host>/<path>#<n>   icon number n in an icon, program or
//                                  library file; no fragment (or "-1"): the
//                                  file as a whole
//
// Free functions, callable from any thread; the makers of file addresses
// need the system service (korvo::nativePathToURI).
#pragma once

#include "korvo/P.h"
#include "korvo/String.h"
#include "korvo/URI.h"
#include "korvo/windows/ResourceAddress.h"
#include "winapi/user32.h"

#include <cstdint>

namespace korvo::win32 {

P<IURI> makeSystemIconURI(int32_t index);
P<IURI> makeIconFileURI(const String& filePath, int32_t index);

// The index of a "winsysicon" address. CURITypeNotSupportedError for other
// schemes, CParseError when the text after "winsysicon:" is no decimal
// number.
int32_t getSystemIconIndexOfURI(const IURI& uri);
// The native path of the file of an "iconfile" address.
// CURITypeNotSupportedError for other schemes.
String getIconFilePathOfURI(const IURI& uri);
// The icon number of an "iconfile" address; -1 when it names none (no
// fragment, an empty one or "-1"). CParseError for a fragment that is no
// decimal number.
int32_t getIconFileIndexOfURI(const IURI& uri);

// The icon of a "winModRes" address (the module's icon group at the size,
// shared), of a "winHandle" address (the live icon it names, not a copy) or
// of a "file" address (the icon file at the size, shared); null when the
// address names nothing that loads.
HICON loadIconFromURI(const IURI* uri, int32_t width, int32_t height);

}
