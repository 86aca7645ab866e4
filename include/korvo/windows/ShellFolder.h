// CShellFolder: one folder of the shell's namespace, reached through its
// IShellFolder COM interface, with the folder's absolute item-ID list.
//
// The folder keeps one reference to its IShellFolder from construction to
// destruction. Child lists passed in are relative to the folder (one item).
// Failures throw CError with the default title. One thread at a time.
#pragma once

#include "korvo/Object.h"
#include "korvo/P.h"
#include "korvo/String.h"
#include "korvo/URI.h"
#include "korvo/windows/ShellItemIDList.h"
#include "winapi/shell32.h"

#include <cstdint>

namespace korvo::win32 {

class CShellFolder : public CObject {
public:
    // Binds to the folder of an absolute list (null or empty: the desktop).
    // CError "Error binding to shell folder." when that fails.
    explicit CShellFolder(const ITEMIDLIST* list);
    ~CShellFolder() override;
    CShellFolder(const CShellFolder&) = delete;
    CShellFolder& operator=(const CShellFolder&) = delete;

    const CItemIDList& getList() const { return m_list; }
    IShellFolder* getInterface() const { return m_folder; }

    // The folder's items (folders and others, hidden ones left out), one
    // reference for the caller. CError "Error enumerating shell folder
    // contents." on failure.
    IEnumIDList* enumObjects();
    // SFGAO bits of one child among file system, folder, file-system
    // ancestor, hidden and read-only. CError "Error obtaining shell folder
    // item information." on failure, as for getDisplayNameOf.
    uint32_t getAttributesOf(const ITEMIDLIST* child);
    String getDisplayNameOf(const ITEMIDLIST* child, uint32_t flags);
    // A new list relative to this folder. CError "Error obtaining ITEMIDLIST
    // from path or name." on failure.
    P<CItemIDList> parseDisplayName(const String& name);
    // The small icon of a child in the opened or normal form: a "winHandle",
    // "winsysicon" or "iconfile" URI, or null when none is found.
    P<IURI> getIconURI(const ITEMIDLIST* child, bool opened);

private:
    CItemIDList m_list;
    IShellFolder* m_folder = nullptr;
};

// The absolute list of a "file" URI (its path parsed by the desktop) or of a
// "shellid" URI. CURITypeNotSupportedError for other schemes, CError when the
// path cannot be parsed.
P<CItemIDList> getItemIDListOfURI(const IURI& uri);

// The small icon of an absolute list through SHGetFileInfoW alone; null when
// it gives none.
P<IURI> getShellFileInfoIcon(const ITEMIDLIST* absoluteList, bool opened);

// The small shell icon of a "file" URI, as disk file objects show it; null
// when it cannot be found (nothing is thrown). Disk file objects get it
// through setDiskFileIconLookup.
P<IURI> getShellIconOfFileURI(const IURI& uri, bool opened);

}
