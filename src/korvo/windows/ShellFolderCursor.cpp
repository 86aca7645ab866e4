/*
 * Walks a shell folder's contents one item at a time. The constructor resolves the URI to a list,
 * binds the folder and opens an enumerator; next() then loads items through the folder until the
 * enumerator runs out. A null enumerator is the shared sign for "nothing more".
 */
#include "korvo/windows/ShellFolderCursor.h"

#include "korvo/Errors.h"

namespace korvo::win32 {

CShellFolderCursor::CShellFolderCursor(const IURI& folder)
{
    P<CItemIDList> list = getItemIDListOfURI(folder);
    m_folder = adopt(new CShellFolder(list->get()));
    // A folder that binds but cannot be enumerated acts as an empty one. Errors in resolving or
    // binding it still reach the caller.
    try {
        m_enumerator = m_folder->enumObjects();
    } catch (const CException&) {
        m_enumerator = nullptr;
    }
}

CShellFolderCursor::~CShellFolderCursor()
{
    if (m_enumerator)
        m_enumerator->Release();
}

bool CShellFolderCursor::next()
{
    while (m_enumerator) {
        ITEMIDLIST* item = nullptr;
        if (m_enumerator->Next(1, &item, nullptr) != S_OK || !item) {
            // Harmless for null, and it frees an item delivered along with a code other than S_OK.
            CoTaskMemFree(item);
            // Exhausted for good.
            m_enumerator->Release();
            // Later calls skip the loop and return false, and the destructor does not release the
            // enumerator twice.
            m_enumerator = nullptr;
            return false;
        }
        // Takes the item over without copying, so it is freed on success, on a skipped item and on
        // an exception.
        P<CItemIDList> owner = adopt(new CItemIDList(item, false));
        try {
            load(m_folder, owner->get());
            return true;
        } catch (const CError&) {
            // An item that cannot be loaded is passed over.
        }
    }
    return false;
}

// Opens the current item as a folder of its own; this cursor keeps its position.
P<IFileObjectCursor> CShellFolderCursor::getFolderCursor()
{
    const P<IURI> uri = getURI();
    if (!uri)
        throw CInvalidObjectStateError(String::fromLatin1Literal("no current item"), this);
    return adopt<IFileObjectCursor>(new CShellFolderCursor(*uri));
}

}
