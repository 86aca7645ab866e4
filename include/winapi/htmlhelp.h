// Help pages. A help "file" is a folder of HTML pages here; a topic is shown
// by the desktop's browser (through ShellExecuteW), not in a window of our
// own.
#pragma once

#include "winapi/base.h"
#include "winapi/user32.h"

constexpr UINT HH_DISPLAY_TOPIC = 0x0000;

// file: the help folder's path, optionally followed by "::/" and the page
// (with an optional "#" anchor); without a page "index.htm" is shown. Only
// HH_DISPLAY_TOPIC is known. Returns the caller's window with the last error
// ERROR_SUCCESS when the page went to the browser; null otherwise, with
// ERROR_FILE_NOT_FOUND for a missing page, ERROR_INVALID_PARAMETER for
// another command.
HWND WINAPI HtmlHelpW(HWND hwndCaller, LPCWSTR file, UINT command, DWORD_PTR data);
