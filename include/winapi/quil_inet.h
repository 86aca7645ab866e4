// quil_inet: the maker's online services — web links, news channels and
// update checks — as a stand-in that never contacts a server and never
// downloads, installs or runs anything. Links follow one fixed https
// pattern; there are no news channels; the update check only says, in a
// modal box, that it is not available. Narrow texts are Latin-1 unless said
// otherwise. Handles are positive integers; 0 is none, and every call on a
// handle that is not live does nothing and returns 0. GUI thread.
#pragma once

#include "winapi/advapi32.h"
#include "winapi/base.h"
#include "winapi/user32.h"

using QINET_HANDLE = int32_t;

// The address of a link, allocated with CoTaskMemAlloc (the caller frees it
// with CoTaskMemFree); null when the key is null or empty. The values are
// percent-encoded into the address; the last argument is reserved (0).
char* qinet_MakeLinkTargetURL(const char* linkKey, const char* product, const char* version, const char* edition,
                              const char* language, int32_t reserved);

// ---- News channels ----

void qinet_Init();
QINET_HANDLE qinet_InfoCheckCreate();
void qinet_InfoCheckDestroy(QINET_HANDLE handle);
int32_t qinet_InfoCheckSetBaseFolder(QINET_HANDLE handle, LPCWSTR folder);
int32_t qinet_InfoCheckSetRegistryKey(QINET_HANDLE handle, HKEY root, const char* key);
int32_t qinet_InfoCheckSetUserRegistryKey(QINET_HANDLE handle, HKEY root, const char* key);
int32_t qinet_InfoCheckSetProduct(QINET_HANDLE handle, const char* product);
int32_t qinet_InfoCheckSetProductEdition(QINET_HANDLE handle, const char* edition);
int32_t qinet_InfoCheckSetProductVersion(QINET_HANDLE handle, const char* version);
int32_t qinet_InfoCheckSetProductLang(QINET_HANDLE handle, const char* language);
// Always 0: the stand-in has no channels.
int32_t qinet_InfoCheckHasChannels(QINET_HANDLE handle);
// Nothing to configure without channels: returns at once.
int32_t qinet_InfoCheckDoConfig(QINET_HANDLE handle, HWND parent);
int32_t qinet_InfoCheckSetParentWindow(QINET_HANDLE handle, HWND parent);
// 0: nothing was started (-1 would ask the program to end).
int32_t qinet_InfoCheckStartAllAuto(QINET_HANDLE handle);

// ---- Update checks ----

QINET_HANDLE qinet_UpdateManagerCreate();
void qinet_UpdateManagerDestroy(QINET_HANDLE handle);
int32_t qinet_UpdateManagerSetBaseFolder(QINET_HANDLE handle, LPCWSTR folder);
int32_t qinet_UpdateManagerSetRegistryKey(QINET_HANDLE handle, HKEY root, const char* key);
int32_t qinet_UpdateManagerSetUserRegistryKey(QINET_HANDLE handle, HKEY root, const char* key);
int32_t qinet_UpdateManagerSetProduct(QINET_HANDLE handle, const char* product);
// The three texts are UTF-8.
int32_t qinet_UpdateManagerSetProductVersion(QINET_HANDLE handle, const char* version);
int32_t qinet_UpdateManagerSetProductEdition(QINET_HANDLE handle, const char* edition);
int32_t qinet_UpdateManagerSetProductLang(QINET_HANDLE handle, const char* language);
// Shows a modal box over the parent (or none) saying that checking for
// updates is not available, and returns 0 (3 would ask the program to end).
int32_t qinet_UpdateManagerDoModalCheck(QINET_HANDLE handle, HWND parent, uint32_t flags);
