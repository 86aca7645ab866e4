// Failed Win32 calls as framework errors.
//
// A missing file or folder (ERROR_FILE_NOT_FOUND, ERROR_PATH_NOT_FOUND)
// always becomes CFileNotFoundError, so callers above the platform layer can
// react to it without knowing Win32 codes; every other code becomes a
// CError with the system's text for the code.
#pragma once

#include "korvo/IBase.h"
#include "korvo/String.h"
#include "winapi/base.h"

namespace korvo::win32 {

// The system's text for `code` without its trailing line break; the empty
// string (not the null one) for a code the system has no text for.
String getWin32ErrorText(DWORD code);

// Codes 2 and 3: CFileNotFoundError for `object` when it casts to an IURI,
// else the one that names no file. Any other code: CError whose description
// is `messageTemplate` with every "%ERRORDESC%" replaced by the code's text,
// or that text alone when the template is null.
[[noreturn]] void throwWin32Error(DWORD code, const String& messageTemplate = String(), IBase* object = nullptr);

}
