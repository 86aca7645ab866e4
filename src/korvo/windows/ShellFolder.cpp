/*
 * Turns shell item lists and URIs into shell folders, child names, attributes and icon addresses.
 * A CShellFolder binds once, in its constructor, and its other methods then put questions about
 * child lists to that interface. File URIs become absolute lists because the desktop folder parses
 * them. Icon lookup by URI splits such a list into parent and last item, binds the parent and asks
 * it for the item's icon. Failures surface as CError, except in the icon functions, which mostly
 * answer null.
 */
#include "korvo/windows/ShellFolder.h"

#include "korvo/Errors.h"
#include "korvo/ScopeExit.h"
#include "korvo/System.h"
#include "korvo/windows/IconAddress.h"
#include "korvo/windows/ResourceAddress.h"
#include "korvo/windows/WideText.h"

#include <cstring>
#include <string>
#include <vector>

namespace korvo::win32 {

namespace {

String text(const char* latin1)
{
    return String::fromLatin1Literal(latin1);
}

[[noreturn]] void throwItemInformationError()
{
    throw CError(text("Error obtaining shell folder item information."));
}

}

// A null or empty list stands for the desktop itself. A throw in here skips the destructor, so no
// interface may still be held when an error is raised.
CShellFolder::CShellFolder(const ITEMIDLIST* list) : m_list(list)
{
    IShellFolder* desktop = nullptr;
    if (FAILED(SHGetDesktopFolder(&desktop)) || !desktop)
        throw CError(text("Error binding to shell folder."));
    // The desktop interface is kept as the folder, so its reference passes to m_folder and is not
    // released here.
    if (m_list.isEmpty()) {
        m_folder = desktop;
        return;
    }
    void* folder = nullptr;
    const HRESULT result = desktop->BindToObject(m_list.get(), nullptr, IID_IShellFolder, &folder);
    // Released before the result is checked, so the success and failure paths both give the
    // desktop back.
    desktop->Release();
    if (FAILED(result) || !folder)
        throw CError(text("Error binding to shell folder."));
    m_folder = static_cast<IShellFolder*>(folder);
}

CShellFolder::~CShellFolder()
{
    if (m_folder)
        m_folder->Release();
}

// The caller owns the returned enumerator and must release it.
IEnumIDList* CShellFolder::enumObjects()
{
    IEnumIDList* enumerator = nullptr;
    // EnumObjects can report success without an enumerator, so the pointer is tested as well as
    // the code.
    if (FAILED(m_folder->EnumObjects(nullptr, SHCONTF_FOLDERS | SHCONTF_NONFOLDERS, &enumerator)) || !enumerator)
        throw CError(text("Error enumerating shell folder contents."));
    return enumerator;
}

uint32_t CShellFolder::getAttributesOf(const ITEMIDLIST* child)
{
    // Goes in as the set of flags to ask about and comes back holding the item's answer.
    SFGAOF attributes = SFGAO_FILESYSTEM | SFGAO_FOLDER | SFGAO_FILESYSANCESTOR | SFGAO_HIDDEN | SFGAO_READONLY;
    PCUITEMID_CHILD items[] = {child};
    if (FAILED(m_folder->GetAttributesOf(1, items, &attributes)))
        throwItemInformationError();
    return attributes;
}

String CShellFolder::getDisplayNameOf(const ITEMIDLIST* child, uint32_t flags)
{
    STRRET name{};
    if (FAILED(m_folder->GetDisplayNameOf(child, flags, &name)))
        throwItemInformationError();
    // StrRetToStrW reduces the possible STRRET forms to one allocated string; it needs the child
    // because the name may lie inside the item's own bytes.
    LPWSTR wide = nullptr;
    if (FAILED(StrRetToStrW(&name, child, &wide)) || !wide)
        throwItemInformationError();
    // Frees the string after the return value is built, and also if building it throws.
    const TScopeExit freeWide([&] { CoTaskMemFree(wide); });
    return String::fromWide(wide);
}

// The resulting list is relative to this folder, so it is absolute only when the folder is the
// desktop.
P<CItemIDList> CShellFolder::parseDisplayName(const String& name)
{
    // ParseDisplayName takes a writable buffer, hence a local copy.
    std::u16string wide = wideTextOf(name);
    ITEMIDLIST* list = nullptr;
    if (wide.empty() || FAILED(m_folder->ParseDisplayName(nullptr, nullptr, wide.data(), nullptr, &list, nullptr))
        || !list)
        throw CError(text("Error obtaining ITEMIDLIST from path or name."));
    return adopt(new CItemIDList(list, false));
}

P<CItemIDList> getItemIDListOfURI(const IURI& uri)
{
    if (uri.hasScheme(String::fromLatin1Literal("file"))) {
        // Parsing from the desktop makes the list absolute. Other schemes go to parseShellURI,
        // which throws unless the scheme is shellid.
        CShellFolder desktop(nullptr);
        return desktop.parseDisplayName(uriToNativePath(&uri, false));
    }
    return parseShellURI(uri);
}

P<IURI> getShellFileInfoIcon(const ITEMIDLIST* absoluteList, bool opened)
{
    // Tried in order: system icon index with overlays, the plain index, then an icon handle with
    // overlays. A later entry is used only if the calls before it failed.
    static const UINT tries[] = {SHGFI_SYSICONINDEX | SHGFI_LINKOVERLAY | SHGFI_ADDOVERLAYS, SHGFI_SYSICONINDEX,
                                 SHGFI_ICON | SHGFI_LINKOVERLAY | SHGFI_ADDOVERLAYS};
    // With SHGFI_PIDL the path argument carries the list (copied bitwise:
    // the list's type is byte-aligned).
    LPCWSTR path;
    std::memcpy(&path, &absoluteList, sizeof path);
    SHFILEINFOW info{};
    for (const UINT flags : tries) {
        const UINT all = flags | SHGFI_PIDL | SHGFI_SMALLICON | (opened ? SHGFI_OPENICON : 0u);
        if (!SHGetFileInfoW(path, 0, &info, sizeof info, all))
            continue;
        // Only the SHGFI_ICON attempt asks for a handle; the other two leave hIcon null and are
        // answered by the index.
        if (info.hIcon)
            return makeHandleURI(info.hIcon);
        // A successful call with index -1 ends the search with null instead of moving on to the
        // next flags.
        if (info.iIcon != -1)
            return makeSystemIconURI(info.iIcon);
        return nullptr;
    }
    return nullptr;
}

// Asks three sources in turn: SHGetFileInfoW, the folder's IShellIcon, then the item's
// IExtractIconW. The first one with an answer wins.
P<IURI> CShellFolder::getIconURI(const ITEMIDLIST* child, bool opened)
{
    // SHGetFileInfoW needs the list from the desktop down, so the child is appended to a copy and
    // m_list stays as it is.
    CItemIDList absolute(m_list);
    absolute.append(child);
    if (P<IURI> icon = getShellFileInfoIcon(absolute.get(), opened))
        return icon;
    void* object = nullptr;
    if (SUCCEEDED(m_folder->QueryInterface(IID_IShellIcon, &object)) && object) {
        auto* shellIcon = static_cast<IShellIcon*>(object);
        int index = -1;
        const HRESULT result = shellIcon->GetIconOf(child, opened ? GIL_OPENICON : 0u, &index);
        shellIcon->Release();
        // S_FALSE also counts as success but means that no icon was given, so SUCCEEDED would be
        // too wide a test.
        if (result == S_OK)
            return makeSystemIconURI(index);
    }
    // Cleared because it may still hold the IShellIcon pointer released above.
    object = nullptr;
    PCUITEMID_CHILD items[] = {child};
    if (SUCCEEDED(m_folder->GetUIObjectOf(nullptr, 1, items, IID_IExtractIconW, nullptr, &object)) && object) {
        auto* extract = static_cast<IExtractIconW*>(object);
        std::vector<WCHAR> file(2000, u'\0');
        int index = 0;
        UINT resultFlags = 0;
        const HRESULT result = extract->GetIconLocation(opened ? GIL_OPENICON : 0u, file.data(),
                                                        static_cast<UINT>(file.size()), &index, &resultFlags);
        extract->Release();
        if (result == S_OK)
            return makeIconFileURI(String::fromWide(file.data()), index);
    }
    return nullptr;
}

P<IURI> getShellIconOfFileURI(const IURI& uri, bool opened)
{
    try {
        CShellFolder desktop(nullptr);
        P<CItemIDList> list = desktop.parseDisplayName(korvo::uriToNativePath(&uri, false));
        P<CItemIDList> parent;
        P<CItemIDList> item;
        split(list->get(), parent, item);
        // Only an empty list, the desktop, has no parent. A list of one item gets an empty parent,
        // which binds to the desktop below.
        if (!parent)
            return getShellFileInfoIcon(list->get(), opened);
        // The last item itself, rather than the URI's name parsed again: a
        // name need not tell volumes apart.
        CShellFolder folder(parent->get());
        return folder.getIconURI(item->get(), opened);
    } catch (const CException&) {
        // A path that cannot be parsed or bound means no icon here, not an error.
        return nullptr;
    }
}

}
