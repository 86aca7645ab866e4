// shell32: special folders, item-ID lists, shell folders, file operations
// and opening documents.
#pragma once

#include "winapi/base.h"
#include "winapi/kernel32.h"
#include "winapi/ole32.h"
#include "winapi/user32.h"

// ---- Item-ID lists, shell folders and special folders ----
//
// The namespace: the desktop (the empty list) holds the computer (virtual, no
// disk path) and the home folder; the computer holds the volumes (mount
// points); folders on disk hold their entries. Parsing a disk path always
// gives computer, volume, then one item per path segment. A symbolic link is
// the shell link of the namespace (IShellLinkW through GetUIObjectOf).

// One item: its byte size (counting the size field itself), then its data.
// Items may start at any byte: read the size with memcpy.
struct __attribute__((packed)) SHITEMID {
    USHORT cb;
    BYTE abID[1];
};
// A run of items ended by a size of 0; the empty list is the desktop.
struct __attribute__((packed)) ITEMIDLIST {
    SHITEMID mkid;
};
using LPITEMIDLIST = ITEMIDLIST*;
using LPCITEMIDLIST = const ITEMIDLIST*;
using PIDLIST_ABSOLUTE = ITEMIDLIST*;
using PCIDLIST_ABSOLUTE = const ITEMIDLIST*;
using PIDLIST_RELATIVE = ITEMIDLIST*;
using PCUIDLIST_RELATIVE = const ITEMIDLIST*;
using PITEMID_CHILD = ITEMIDLIST*;
using PCUITEMID_CHILD = const ITEMIDLIST*;
using PCUITEMID_CHILD_ARRAY = const PCUITEMID_CHILD*;

// Item-ID list helpers; new lists are task memory (CoTaskMemAlloc).
UINT WINAPI ILGetSize(PCUIDLIST_RELATIVE list); // with the terminating 0
PCUIDLIST_RELATIVE WINAPI ILGetNext(PCUIDLIST_RELATIVE list); // null at the end
PCUIDLIST_RELATIVE WINAPI ILFindLastID(PCUIDLIST_RELATIVE list);
BOOL WINAPI ILRemoveLastID(PIDLIST_RELATIVE list);
PIDLIST_RELATIVE WINAPI ILClone(PCUIDLIST_RELATIVE list);
PIDLIST_ABSOLUTE WINAPI ILCombine(PCIDLIST_ABSOLUTE first, PCUIDLIST_RELATIVE second);
void WINAPI ILFree(PIDLIST_RELATIVE list);

// Special folder numbers.
#define CSIDL_DESKTOP 0x0000
#define CSIDL_PERSONAL 0x0005
#define CSIDL_MYMUSIC 0x000d
#define CSIDL_MYVIDEO 0x000e
#define CSIDL_DESKTOPDIRECTORY 0x0010
#define CSIDL_DRIVES 0x0011
#define CSIDL_TEMPLATES 0x0015
#define CSIDL_APPDATA 0x001a
#define CSIDL_LOCAL_APPDATA 0x001c
#define CSIDL_MYPICTURES 0x0027
#define CSIDL_PROFILE 0x0028
#define CSIDL_COMMON_PICTURES 0x0036
#define CSIDL_FLAG_CREATE 0x8000
#define CSIDL_FLAG_MASK 0xFF00

// From the XDG base and user directories ($XDG_CONFIG_HOME/user-dirs.dirs):
// documents, music, videos, desktop, templates and pictures are the user
// directories (missing entries: $HOME/Documents and so on); application data
// is $XDG_CONFIG_HOME, local application data $XDG_DATA_HOME, both created
// (mode 0700) when missing. A user directory that does not exist fails with
// HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND); numbers without a folder here
// (shared pictures among them) fail with E_INVALIDARG.
HRESULT WINAPI SHGetSpecialFolderLocation(HWND owner, int folder, PIDLIST_ABSOLUTE* list);
// The disk path of the list into `path` (at most MAX_PATH characters with
// the terminator); FALSE with an empty text for an item without a disk path.
BOOL WINAPI SHGetPathFromIDListW(PCIDLIST_ABSOLUTE list, LPWSTR path);
#define GPFIDL_DEFAULT 0x0000u
// As SHGetPathFromIDListW with a buffer of `size` characters.
BOOL WINAPI SHGetPathFromIDListEx(PCIDLIST_ABSOLUTE list, LPWSTR path, DWORD size, int flags);
// The task allocator (ole32's IMalloc), with one reference for the caller.
HRESULT WINAPI SHGetMalloc(IMalloc** malloc);

// Attributes of shell items.
using SFGAOF = ULONG;
#define SFGAO_LINK 0x00010000u
#define SFGAO_READONLY 0x00040000u
#define SFGAO_HIDDEN 0x00080000u
#define SFGAO_STREAM 0x00400000u
#define SFGAO_REMOVABLE 0x02000000u
#define SFGAO_FILESYSANCESTOR 0x10000000u
#define SFGAO_FOLDER 0x20000000u
#define SFGAO_FILESYSTEM 0x40000000u
#define SFGAO_HASSUBFOLDER 0x80000000u

// What EnumObjects lists; hidden items (dot names) only on request.
using SHCONTF = DWORD;
#define SHCONTF_FOLDERS 0x0020u
#define SHCONTF_NONFOLDERS 0x0040u
#define SHCONTF_INCLUDEHIDDEN 0x0080u

// Display-name forms.
using SHGDNF = DWORD;
#define SHGDN_NORMAL 0x0000u
#define SHGDN_INFOLDER 0x0001u
#define SHGDN_FORPARSING 0x8000u

// A returned name; ours are always STRRET_WSTR (task memory).
#define STRRET_WSTR 0u
#define STRRET_OFFSET 1u
#define STRRET_CSTR 2u
struct STRRET {
    UINT uType;
    union {
        LPWSTR pOleStr;
        UINT uOffset;
        char cStr[MAX_PATH];
    };
};
// shlwapi's: the name as a new task-memory text; a STRRET_WSTR text is
// handed over (and the STRRET cleared), the others are copied.
HRESULT WINAPI StrRetToStrW(STRRET* name, PCUITEMID_CHILD item, LPWSTR* text);

struct IBindCtx;
struct IEnumIDList;

// Icon flags of GetIconOf and GetIconLocation.
#define GIL_OPENICON 0x0001u

// The layer's system icon list: the indices SHGetFileInfoW and GetIconOf
// report (the numbers of the platform's stock icons).
#define SIID_DOCNOASSOC 0
#define SIID_FOLDER 3
#define SIID_FOLDEROPEN 4
#define SIID_DRIVEREMOVE 7
#define SIID_DRIVEFIXED 8
#define SIID_LINK 29
#define SIID_DESKTOPPC 94
#define SIID_USERS 96

// A folder of the namespace. Relative lists are relative to this folder;
// child lists hold one item.
struct IShellFolder : IUnknown {
    // A disk path (absolute, or relative to a disk folder) or a name the
    // folder gave out with SHGDN_FORPARSING; the item must exist.
    virtual HRESULT STDMETHODCALLTYPE ParseDisplayName(HWND owner, IBindCtx* bindContext, LPWSTR displayName,
                                                       ULONG* eaten, PIDLIST_RELATIVE* list, ULONG* attributes) = 0;
    virtual HRESULT STDMETHODCALLTYPE EnumObjects(HWND owner, SHCONTF flags, IEnumIDList** enumerator) = 0;
    virtual HRESULT STDMETHODCALLTYPE BindToObject(PCUIDLIST_RELATIVE list, IBindCtx* bindContext,
                                                   REFIID interfaceId, void** object) = 0;
    // The attributes all items share, within the requested mask.
    virtual HRESULT STDMETHODCALLTYPE GetAttributesOf(UINT count, PCUITEMID_CHILD_ARRAY items,
                                                      SFGAOF* attributes) = 0;
    // IShellLinkW for one item that is a symbolic link; E_NOINTERFACE for
    // other interfaces (IExtractIconW among them).
    virtual HRESULT STDMETHODCALLTYPE GetUIObjectOf(HWND owner, UINT count, PCUITEMID_CHILD_ARRAY items,
                                                    REFIID interfaceId, UINT* reserved, void** object) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetDisplayNameOf(PCUITEMID_CHILD item, SHGDNF flags, STRRET* name) = 0;
};

// Child lists of one folder, taken at EnumObjects time, sorted by name.
struct IEnumIDList : IUnknown {
    // S_FALSE when fewer than `count` items were left.
    virtual HRESULT STDMETHODCALLTYPE Next(ULONG count, PITEMID_CHILD* items, ULONG* fetched) = 0;
    virtual HRESULT STDMETHODCALLTYPE Skip(ULONG count) = 0;
    virtual HRESULT STDMETHODCALLTYPE Reset() = 0;
};

struct IShellIcon : IUnknown {
    virtual HRESULT STDMETHODCALLTYPE GetIconOf(PCUITEMID_CHILD item, UINT flags, int* iconIndex) = 0;
};

struct IExtractIconW : IUnknown {
    virtual HRESULT STDMETHODCALLTYPE GetIconLocation(UINT flags, LPWSTR iconFile, UINT size, int* index,
                                                      UINT* resultFlags) = 0;
};

// A symbolic link: GetIDList gives the absolute list of what it points to
// (followed to the end); S_FALSE and a null list when that is missing.
struct IShellLinkW : IUnknown {
    virtual HRESULT STDMETHODCALLTYPE GetIDList(PIDLIST_ABSOLUTE* list) = 0;
};

extern const IID IID_IShellFolder;
extern const IID IID_IEnumIDList;
extern const IID IID_IShellIcon;
extern const IID IID_IExtractIconW;
extern const IID IID_IShellLinkW;

// A new desktop folder, one reference for the caller.
HRESULT WINAPI SHGetDesktopFolder(IShellFolder** folder);

struct SHFILEINFOW {
    HICON hIcon;
    int iIcon;
    DWORD dwAttributes;
    WCHAR szDisplayName[MAX_PATH];
    WCHAR szTypeName[80];
};

#define SHGFI_ICON 0x000000100u
#define SHGFI_DISPLAYNAME 0x000000200u
#define SHGFI_TYPENAME 0x000000400u
#define SHGFI_ATTRIBUTES 0x000000800u
#define SHGFI_SYSICONINDEX 0x000004000u
#define SHGFI_LINKOVERLAY 0x000008000u
#define SHGFI_ATTR_SPECIFIED 0x000020000u
#define SHGFI_SMALLICON 0x000000001u
#define SHGFI_OPENICON 0x000000002u
#define SHGFI_PIDL 0x000000008u
#define SHGFI_ADDOVERLAYS 0x000000020u

// Display name, attributes (with ATTR_SPECIFIED only those asked for in
// dwAttributes) and system icon index of an item: with SHGFI_PIDL `path` is
// an absolute item-ID list, otherwise a disk path. Nonzero on success. The
// layer makes no icon handles: a request with SHGFI_ICON fails.
DWORD_PTR WINAPI SHGetFileInfoW(LPCWSTR path, DWORD fileAttributes, SHFILEINFOW* info, UINT infoSize, UINT flags);

struct SHFILEINFOA {
    HICON hIcon;
    int iIcon;
    DWORD dwAttributes;
    char szDisplayName[MAX_PATH];
    char szTypeName[80];
};

// The narrow form, for disk paths only (no SHGFI_PIDL): Latin-1 path and
// names, "?" for characters outside it. With SHGFI_SYSICONINDEX | SHGFI_SMALLICON it answers the system image list
// of small icons (an HIMAGELIST of comctl32.h, living as long as the
// process) instead of 1.
DWORD_PTR WINAPI SHGetFileInfoA(LPCSTR path, DWORD fileAttributes, SHFILEINFOA* info, UINT infoSize, UINT flags);

// ---- Dropped file lists (CF_HDROP) ----

// The header of a CF_HDROP block: the paths start pFiles bytes from the
// block's start, each terminated, the list ended by one more terminator;
// UTF-16 when fWide is set, narrow text otherwise.
struct DROPFILES {
    DWORD pFiles;
    POINT pt;
    BOOL fNC;
    BOOL fWide;
};

// A dropped file list as WM_DROPFILES brings it: a movable global block
// holding a DROPFILES header and the UTF-16 paths.
struct HDROP__;
using HDROP = HDROP__*;

// Sets or clears WS_EX_ACCEPTFILES: only such windows get WM_DROPFILES.
void WINAPI DragAcceptFiles(HWND window, BOOL accept);
// 0xFFFFFFFF as index: the number of files. With a null buffer: the length
// of the index's path in characters; else copies at most size - 1
// characters and a terminator and answers the number copied. 0 for a bad
// handle or index.
UINT WINAPI DragQueryFileW(HDROP drop, UINT index, LPWSTR buffer, UINT size);
// The drop point in the client coordinates of the window; TRUE when it lay
// in the client area.
BOOL WINAPI DragQueryPoint(HDROP drop, LPPOINT point);
// Frees the list.
void WINAPI DragFinish(HDROP drop);

// ---- File operations and opening documents ----

#define FO_MOVE 0x0001u
#define FO_COPY 0x0002u
#define FO_DELETE 0x0003u
#define FO_RENAME 0x0004u

#define FOF_SILENT 0x0004u
#define FOF_NOCONFIRMATION 0x0010u
#define FOF_ALLOWUNDO 0x0040u
#define FOF_NOERRORUI 0x0400u

using FILEOP_FLAGS = WORD;

struct SHFILEOPSTRUCTW {
    HWND hwnd;
    UINT wFunc;
    LPCWSTR pFrom;
    LPCWSTR pTo;
    FILEOP_FLAGS fFlags;
    BOOL fAnyOperationsAborted;
    LPVOID hNameMappings;
    LPCWSTR lpszProgressTitle;
};
using LPSHFILEOPSTRUCTW = SHFILEOPSTRUCTW*;

// Only FO_DELETE with FOF_ALLOWUNDO: every path of `pFrom` (each terminated,
// the list ended by one more terminator; no wildcards) goes into the user's
// trash (the freedesktop one: the home trash for its own device, else the
// ".Trash-<uid>" folder at the top of the path's device), one after the
// other. Answers 0, or the Win32 code of the first failure, after which the
// rest stays in place; anything else fails with ERROR_INVALID_FUNCTION. Never
// asks and shows nothing.
int WINAPI SHFileOperationW(LPSHFILEOPSTRUCTW fileOp);

#ifndef SW_SHOWNORMAL
#define SW_SHOWNORMAL 1
#endif

#define SE_ERR_FNF 2
#define SE_ERR_PNF 3
#define SE_ERR_ACCESSDENIED 5
#define SE_ERR_OOM 8
#define SE_ERR_NOASSOC 31

// Opens a document, folder or address with the desktop's handler: starts
// "xdg-open" found on PATH with `file` as its one argument (no shell is
// involved; a name that starts with "-" is passed as "./name"), in
// `directory` when given, and does not wait for it. Only the verb "open" (or
// null) and no parameters are supported (SE_ERR_NOASSOC otherwise, also when
// xdg-open cannot be started); a missing local file gives SE_ERR_FNF. The
// window and the show command are ignored. Answers a value above 32 on
// success.
HINSTANCE WINAPI ShellExecuteW(HWND hwnd, LPCWSTR operation, LPCWSTR file, LPCWSTR parameters, LPCWSTR directory,
                               int showCommand);

// ---- Icons of files ----

// Icons of an icon file: it holds one icon, at index 0. With index -1 and
// both arrays null, the number of icons in the file (0 for any other
// file). Otherwise, for index 0, a new 32 by 32 icon into `large[0]` and a
// new 16 by 16 one into `small[0]` (either array may be null); answers the
// number of icons extracted (0 or 1). The caller destroys them.
UINT WINAPI ExtractIconExW(LPCWSTR file, int index, HICON* large, HICON* small, UINT icons);

#include "winapi/shell32/folderbrowser.h"
