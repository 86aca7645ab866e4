// The Win32 face of the system service: DLL versions, shell item-ID lists,
// platform version tests, file-time conversion and special folders. Reach it
// from ISystem::global with korvo::cast or korvo::mustCast.
#pragma once

#include "korvo/P.h"
#include "korvo/String.h"
#include "korvo/System.h"
#include "korvo/URI.h"
#include "winapi/kernel32.h"
#include "winapi/user32.h"

#include <cstddef>
#include <cstdint>

// Shell types, defined by the shell layer.
struct GUID;
struct ITEMIDLIST;

namespace korvo::win32 {

class IWin32System : public virtual ISystem {
public:
    // (major << 16) | minor of the DLL's DllGetVersion; 0 when unknown.
    virtual uint32_t getDllVersion(const String& dllName) = 0;
    virtual uint32_t getShell32Version() = 0;
    virtual uint32_t getShlwapiVersion() = 0;
    virtual uint32_t getComctl32Version() = 0;
    virtual bool isShell32VersionAtLeast(uint32_t major, uint32_t minor) = 0;
    virtual bool isShlwapiVersionAtLeast(uint32_t major, uint32_t minor) = 0;
    virtual bool isComctl32VersionAtLeast(uint32_t major, uint32_t minor) = 0;

    // Item-ID lists; results are new shell memory, freed with freeShellMemory.
    virtual ITEMIDLIST* splitItemIDList(const ITEMIDLIST* list, ITEMIDLIST** lastItem) = 0;
    virtual void* bindToParentFolder(const ITEMIDLIST* list, const GUID& interfaceId, ITEMIDLIST** lastItem) = 0;
    virtual void* bindToObject(const ITEMIDLIST* list, const GUID& interfaceId) = 0;
    virtual void* getUIObjectOf(const ITEMIDLIST* list, const GUID& interfaceId, HWND window) = 0;
    virtual ITEMIDLIST* getLinkTarget(const ITEMIDLIST* list, bool copyWhenNoLink) = 0;
    // The desktop's shell folder, or null.
    virtual void* getDesktopShellFolder() = 0;
    virtual String getPathFromItemIDList(const ITEMIDLIST* list, bool followLink) = 0;
    virtual P<IURI> getURIFromItemIDList(const ITEMIDLIST* list, bool followLink) = 0;
    virtual ITEMIDLIST* copyItemIDList(const ITEMIDLIST* list) = 0;
    virtual int32_t freeShellMemory(void* block) = 0;
    virtual void* allocShellMemory(size_t byteCount) = 0;

    // Platform version tests.
    virtual bool isNT() = 0;
    virtual bool isWin98OrLater() = 0;
    virtual bool isWinMeOrLater() = 0;
    virtual bool isWin2000OrLater() = 0;
    virtual bool isWinXPOrLater() = 0;
    virtual bool isVistaOrLater() = 0;

    // File time (100 ns since 1601) to framework time and back.
    virtual int64_t fileTimeToTime(const FILETIME& fileTime) = 0;
    virtual void timeToFileTime(int64_t time, FILETIME& fileTime) = 0;

    // The folder of a CSIDL number, or null.
    virtual P<IURI> getSpecialFolder(int32_t csidl) = 0;
};

}
