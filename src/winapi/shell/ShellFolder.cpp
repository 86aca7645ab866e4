// The layer's IShellFolder, IEnumIDList and IShellLinkW objects over the
// namespace of ShellNamespace.h. Objects are reference counted with atomic
// counts and deleted at the last Release; a folder keeps its own absolute
// list and may be used on any one thread at a time.
#include "winapi/shell/ItemIdList.h"
#include "winapi/shell/ShellNamespace.h"
#include "winapi/support/NativePath.h"

#include <atomic>
#include <climits>
#include <cstdlib>
#include <sys/stat.h>

namespace winapi::shell {

namespace {

// The IUnknown part shared by the objects below.
template <typename TMain>
class TComObject : public TMain {
public:
    ULONG STDMETHODCALLTYPE AddRef() override { return ++m_references; }
    ULONG STDMETHODCALLTYPE Release() override
    {
        // The count is kept in a local variable because m_references is gone after the delete. The
        // atomic decrement lets only one thread see 0.
        const ULONG count = --m_references;
        if (count == 0)
            delete this;
        return count;
    }

protected:
    // A new object starts with one reference, which belongs to its creator and must be released or
    // handed on.
    std::atomic<ULONG> m_references{1};
};

// Adds the caller's reference and stores the pointer exactly as passed. An object with several
// interfaces must therefore cast to the one asked for before calling this.
HRESULT answer(IUnknown* object, void** out)
{
    object->AddRef();
    *out = object;
    return S_OK;
}

// QueryInterface of an object that answers IUnknown and `ownId`.
HRESULT queryOwn(IUnknown* object, REFIID ownId, REFIID interfaceId, void** out)
{
    if (!out)
        return E_POINTER;
    *out = nullptr;
    if (interfaceId == IID_IUnknown || interfaceId == ownId)
        return answer(object, out);
    return E_NOINTERFACE;
}

// Walks a fixed list of children taken when the enumerator was made, so later changes on disk do
// not show. Each string is one item's data without its size field.
class CEnumIDList final : public TComObject<IEnumIDList> {
public:
    explicit CEnumIDList(std::vector<std::string> items) : m_items(std::move(items)) {}

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID interfaceId, void** object) override
    {
        return queryOwn(this, IID_IEnumIDList, interfaceId, object);
    }

    HRESULT STDMETHODCALLTYPE Next(ULONG count, PITEMID_CHILD* items, ULONG* fetched) override
    {
        // The fetched count may be left out only when at most one item is asked for; otherwise the
        // caller could not tell how many slots were filled.
        if (!items || (count > 1 && !fetched))
            return E_POINTER;
        ULONG done = 0;
        for (; done < count && m_next < m_items.size(); ++done, ++m_next) {
            std::string run;
            appendItem(run, m_items[m_next]);
            items[done] = newItemList(run.data(), run.size());
            if (!items[done]) {
                // On failure the lists already made in this call are freed, so the caller owns
                // nothing.
                for (ULONG i = 0; i < done; ++i)
                    CoTaskMemFree(items[i]);
                if (fetched)
                    *fetched = 0;
                return E_OUTOFMEMORY;
            }
        }
        if (fetched)
            *fetched = done;
        // With 3 items left, asking for 5 fills 3 slots and returns S_FALSE.
        return done == count ? S_OK : S_FALSE;
    }

    HRESULT STDMETHODCALLTYPE Skip(ULONG count) override
    {
        // Comparing with what is left, and not adding first, keeps m_next within the list for any
        // count.
        const size_t left = m_items.size() - m_next;
        m_next += count < left ? count : left;
        return count <= left ? S_OK : S_FALSE;
    }

    HRESULT STDMETHODCALLTYPE Reset() override
    {
        m_next = 0;
        return S_OK;
    }

private:
    std::vector<std::string> m_items;
    size_t m_next = 0;
};

// Keeps only the path of the link; the target is looked up anew on each GetIDList call.
class CShellLink final : public TComObject<IShellLinkW> {
public:
    explicit CShellLink(std::string linkPath) : m_linkPath(std::move(linkPath)) {}

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID interfaceId, void** object) override
    {
        return queryOwn(this, IID_IShellLinkW, interfaceId, object);
    }

    HRESULT STDMETHODCALLTYPE GetIDList(PIDLIST_ABSOLUTE* list) override
    {
        if (!list)
            return E_POINTER;
        *list = nullptr;
        // realpath follows every link on the way and returns null for a broken one, which gives
        // S_FALSE and a null list. The text it returns comes from malloc and must go to free.
        char* target = realpath(m_linkPath.c_str(), nullptr);
        if (!target)
            return S_FALSE;
        std::string run;
        const HRESULT result = parseDiskPath(target, run);
        // Freed before the result is tested, so that both ways out release it.
        std::free(target);
        if (FAILED(result))
            return S_FALSE;
        *list = newItemList(run.data(), run.size());
        return *list ? S_OK : E_OUTOFMEMORY;
    }

private:
    std::string m_linkPath;
};

// A folder is its absolute run together with the place resolve made of it. Appending a child's
// items to m_run gives the child's absolute run, which is how the methods below reach children.
// Both fields are set once, in the constructor.
class CShellFolder final : public TComObject<IShellFolder>, public IShellIcon {
public:
    CShellFolder(std::string run, SLocation location) : m_run(std::move(run)), m_location(std::move(location)) {}

    // Both bases declare AddRef and Release. These overrides serve the two of them, so a reference
    // taken through IShellIcon counts in the same m_references.
    ULONG STDMETHODCALLTYPE AddRef() override { return TComObject<IShellFolder>::AddRef(); }
    ULONG STDMETHODCALLTYPE Release() override { return TComObject<IShellFolder>::Release(); }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID interfaceId, void** object) override
    {
        // The cast settles which IUnknown is handed out. It is the same one whichever interface is
        // asked, as COM requires for comparing object identity.
        const HRESULT result = queryOwn(static_cast<IShellFolder*>(this), IID_IShellFolder, interfaceId, object);
        if (result == E_NOINTERFACE && interfaceId == IID_IShellIcon)
            return answer(static_cast<IShellIcon*>(this), object);
        return result;
    }

    HRESULT STDMETHODCALLTYPE ParseDisplayName(HWND, IBindCtx*, LPWSTR displayName, ULONG* eaten,
                                               PIDLIST_RELATIVE* list, ULONG* attributes) override
    {
        if (!list)
            return E_POINTER;
        *list = nullptr;
        if (!displayName)
            return E_INVALIDARG;
        std::u16string name = displayName;
        std::string run;
        // The run is relative to this folder, so m_run is put before it wherever an absolute one
        // is needed.
        HRESULT result = parseName(m_run, m_location, name, run);
        if (FAILED(result))
            return result;
        if (attributes) {
            const auto location = resolve(m_run + run);
            SFGAOF found = 0;
            // When the run does not resolve, result still holds the earlier success, so
            // E_INVALIDARG is chosen instead. The attributes passed in are a mask: bits the item
            // has stay, and no others are added.
            if (!location || FAILED(result = attributesOf(*location, found)))
                return FAILED(result) ? result : E_INVALIDARG;
            *attributes &= found;
        }
        *list = newItemList(run.data(), run.size());
        if (!*list)
            return E_OUTOFMEMORY;
        // A name is parsed whole or not at all, so success has always consumed its full length.
        if (eaten)
            *eaten = static_cast<ULONG>(name.size());
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE EnumObjects(HWND, SHCONTF flags, IEnumIDList** enumerator) override
    {
        if (!enumerator)
            return E_POINTER;
        *enumerator = nullptr;
        std::vector<std::string> children;
        // All children are read here, so errors in reading the folder show up now and not in Next.
        const HRESULT result = childrenOf(m_location, flags, children);
        if (FAILED(result))
            return result;
        *enumerator = new CEnumIDList(std::move(children));
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE BindToObject(PCUIDLIST_RELATIVE list, IBindCtx*, REFIID interfaceId,
                                           void** object) override
    {
        if (!object)
            return E_POINTER;
        *object = nullptr;
        // An empty list would name this folder itself, which is not accepted as a child.
        if (!list || itemSize(list) == 0)
            return E_INVALIDARG;
        // Unsupported interfaces are refused before any work on the file system.
        if (interfaceId != IID_IUnknown && interfaceId != IID_IShellFolder && interfaceId != IID_IShellIcon)
            return E_NOINTERFACE;
        // The list may hold several items; they are resolved in one step without making the
        // folders between.
        return bind(m_run + runOf(list), interfaceId, object);
    }

    HRESULT STDMETHODCALLTYPE GetAttributesOf(UINT count, PCUITEMID_CHILD_ARRAY items, SFGAOF* attributes) override
    {
        if (!attributes || (count && !items))
            return E_POINTER;
        // Starts from the caller's mask and keeps only the bits shared by all items. A mask of
        // SFGAO_FOLDER with one folder and one plain file ends as 0. The caller's value is written
        // only after every item succeeded.
        SFGAOF common = *attributes;
        for (UINT i = 0; i < count; ++i) {
            SLocation location;
            HRESULT result = locate(items[i], location);
            SFGAOF found = 0;
            if (SUCCEEDED(result))
                result = attributesOf(location, found);
            if (FAILED(result))
                return result;
            common &= found;
        }
        *attributes = common;
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE GetUIObjectOf(HWND, UINT count, PCUITEMID_CHILD_ARRAY items, REFIID interfaceId, UINT*,
                                            void** object) override
    {
        if (!object)
            return E_POINTER;
        *object = nullptr;
        if (interfaceId != IID_IShellLinkW)
            return E_NOINTERFACE;
        // A link object describes a single item, so exactly one must be given.
        if (count != 1 || !items)
            return E_INVALIDARG;
        SLocation location;
        const HRESULT result = locate(items[0], location);
        if (FAILED(result))
            return result;
        struct stat status;
        // lstat looks at the link itself where stat would follow it, so only symbolic links get a
        // link object. The home folder and volumes are refused even if their path is one.
        if (location.place != EPlace::path || lstat(location.path.c_str(), &status) != 0 || !S_ISLNK(status.st_mode))
            return E_NOINTERFACE;
        *object = static_cast<IShellLinkW*>(new CShellLink(location.path));
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE GetDisplayNameOf(PCUITEMID_CHILD item, SHGDNF flags, STRRET* name) override
    {
        if (!name)
            return E_POINTER;
        SLocation location;
        const HRESULT result = locate(item, location);
        if (FAILED(result))
            return result;
        name->uType = STRRET_WSTR;
        // The text is task memory that passes to the caller inside the STRRET; StrRetToStrW can
        // take it over from there.
        name->pOleStr = newTaskText(displayNameOf(location, flags));
        return name->pOleStr ? S_OK : E_OUTOFMEMORY;
    }

    HRESULT STDMETHODCALLTYPE GetIconOf(PCUITEMID_CHILD item, UINT flags, int* iconIndex) override
    {
        if (!iconIndex)
            return E_POINTER;
        SLocation location;
        const HRESULT result = locate(item, location);
        if (FAILED(result))
            return result;
        *iconIndex = iconIndexOf(location, (flags & GIL_OPENICON) != 0);
        return S_OK;
    }

    // A new folder object of an absolute run.
    static HRESULT bind(const std::string& run, REFIID interfaceId, void** object)
    {
        const auto location = resolve(run);
        if (!location)
            return E_INVALIDARG;
        // Refuses plain files and missing folders before an object is made.
        const HRESULT result = checkFolder(*location);
        if (FAILED(result))
            return result;
        auto* folder = new CShellFolder(run, *location);
        const HRESULT answered = folder->QueryInterface(interfaceId, object);
        // Drops the creator's reference. After a successful QueryInterface the caller's reference
        // keeps the folder alive; after a failed one this deletes it.
        folder->Release();
        return answered;
    }

private:
    // Turns a child item of this folder into a place. It checks the form of the items, so a
    // well-formed item whose file is gone still succeeds here and fails in the call that reads the
    // file.
    HRESULT locate(PCUITEMID_CHILD item, SLocation& location) const
    {
        if (!item)
            return E_INVALIDARG;
        const auto found = resolve(m_run + runOf(item));
        if (!found)
            return E_INVALIDARG;
        location = *found;
        return S_OK;
    }

    std::string m_run;
    SLocation m_location;
};

}

}

HRESULT WINAPI SHGetDesktopFolder(IShellFolder** folder)
{
    if (!folder)
        return E_POINTER;
    // An empty run stands for the desktop, the root from which the other folders are reached.
    return winapi::shell::CShellFolder::bind(std::string(), IID_IShellFolder, reinterpret_cast<void**>(folder));
}
