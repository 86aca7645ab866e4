// MessageBoxW: a modal box with a text, a caption, an icon and a set of
// buttons, shown over its owner (disabled meanwhile) while the thread's
// messages are still served.
#pragma once

#include "winapi/base.h"

// Button sets.
#define MB_OK 0x0000u
#define MB_OKCANCEL 0x0001u
#define MB_ABORTRETRYIGNORE 0x0002u
#define MB_YESNOCANCEL 0x0003u
#define MB_YESNO 0x0004u
#define MB_RETRYCANCEL 0x0005u
#define MB_TYPEMASK 0x000Fu
// Icons.
#define MB_ICONERROR 0x0010u
#define MB_ICONQUESTION 0x0020u
#define MB_ICONWARNING 0x0030u
#define MB_ICONINFORMATION 0x0040u
#define MB_ICONMASK 0x00F0u
// The default button, which Return chooses: the first unless told.
#define MB_DEFBUTTON1 0x0000u
#define MB_DEFBUTTON2 0x0100u
#define MB_DEFBUTTON3 0x0200u
#define MB_DEFMASK 0x0F00u

// Answers.
#define IDOK 1
#define IDCANCEL 2
#define IDABORT 3
#define IDRETRY 4
#define IDIGNORE 5
#define IDYES 6
#define IDNO 7

// The button chosen; the default button (MB_DEFBUTTON*, the first when the
// set has fewer) has the keyboard when the box shows. Closing the box (its close button or Escape) answers
// IDCANCEL when it has a Cancel button and IDOK for OK alone; the Yes/No and
// Abort/Retry/Ignore boxes cannot be closed. 0 (with the last error set)
// when no display runs or the owner is no window.
int WINAPI MessageBoxW(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type);
