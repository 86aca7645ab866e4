// quil_inet's news-channel and update-manager objects: a table of live
// handles of two kinds. Nothing is kept of the settings given to them: the
// stand-in has no channels and checks nothing.
#include "winapi/quil_inet.h"
#include "winapi/user32.h"

#include <map>
#include <mutex>

namespace {

// Both kinds draw their handles from one counter and share one map, so the stored kind is what
// keeps an updates handle from passing in a news function.
enum class EServiceKind { news, updates };

// One mutex guards the counter and the map, and each method holds it for its whole body. An answer
// from isLive describes only that moment: another thread may destroy the object as soon as the
// lock is released.
class ServiceTable {
public:
    QINET_HANDLE create(EServiceKind kind)
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        // Incrementing first makes the first handle 1, which leaves 0 free. A news object created
        // first gets 1 and an updates object created next gets 2.
        const QINET_HANDLE handle = ++m_lastHandle;
        m_objects.emplace(handle, kind);
        return handle;
    }

    void destroy(QINET_HANDLE handle, EServiceKind kind)
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        const auto found = m_objects.find(handle);
        // An unknown handle, a second destroy or the wrong kind changes nothing. If 2 is an
        // updates object, destroying it as news leaves it live.
        if (found != m_objects.end() && found->second == kind)
            m_objects.erase(found);
    }

    bool isLive(QINET_HANDLE handle, EServiceKind kind)
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        const auto found = m_objects.find(handle);
        return found != m_objects.end() && found->second == kind;
    }

private:
    std::mutex m_mutex;
    // Handles are never reused, so a stale one stays dead.
    QINET_HANDLE m_lastHandle = 0;
    std::map<QINET_HANDLE, EServiceKind> m_objects;
};

// The table is built on the first call, and C++ makes that initialisation thread-safe, so no
// start-up order has to be kept.
ServiceTable& services()
{
    static ServiceTable table;
    return table;
}

// 1 when the handle is a live object of the kind and the value is given.
int32_t accept(QINET_HANDLE handle, EServiceKind kind, const void* value)
{
    // Only the pointer is tested. An empty string counts as given, and the text is never read.
    return services().isLive(handle, kind) && value ? 1 : 0;
}

}

// Objects can be created without this call, since the table builds itself on first use.
void qinet_Init()
{
}

QINET_HANDLE qinet_InfoCheckCreate()
{
    return services().create(EServiceKind::news);
}

void qinet_InfoCheckDestroy(QINET_HANDLE handle)
{
    services().destroy(handle, EServiceKind::news);
}

int32_t qinet_InfoCheckSetBaseFolder(QINET_HANDLE handle, LPCWSTR folder)
{
    return accept(handle, EServiceKind::news, folder);
}

int32_t qinet_InfoCheckSetRegistryKey(QINET_HANDLE handle, HKEY root, const char* key)
{
    // A null root gives 0 even with a live handle and a key. The registry itself is not opened.
    return root ? accept(handle, EServiceKind::news, key) : 0;
}

int32_t qinet_InfoCheckSetUserRegistryKey(QINET_HANDLE handle, HKEY root, const char* key)
{
    return root ? accept(handle, EServiceKind::news, key) : 0;
}

int32_t qinet_InfoCheckSetProduct(QINET_HANDLE handle, const char* product)
{
    return accept(handle, EServiceKind::news, product);
}

int32_t qinet_InfoCheckSetProductEdition(QINET_HANDLE handle, const char* edition)
{
    return accept(handle, EServiceKind::news, edition);
}

int32_t qinet_InfoCheckSetProductVersion(QINET_HANDLE handle, const char* version)
{
    return accept(handle, EServiceKind::news, version);
}

int32_t qinet_InfoCheckSetProductLang(QINET_HANDLE handle, const char* language)
{
    return accept(handle, EServiceKind::news, language);
}

int32_t qinet_InfoCheckHasChannels(QINET_HANDLE)
{
    // The handle is not looked up, so a live and a destroyed one get the same answer.
    return 0;
}

int32_t qinet_InfoCheckDoConfig(QINET_HANDLE, HWND)
{
    return 0;
}

int32_t qinet_InfoCheckSetParentWindow(QINET_HANDLE handle, HWND)
{
    // A null window is accepted here, unlike the null values that accept refuses, because only the
    // handle decides.
    return services().isLive(handle, EServiceKind::news) ? 1 : 0;
}

int32_t qinet_InfoCheckStartAllAuto(QINET_HANDLE)
{
    return 0;
}

QINET_HANDLE qinet_UpdateManagerCreate()
{
    return services().create(EServiceKind::updates);
}

void qinet_UpdateManagerDestroy(QINET_HANDLE handle)
{
    services().destroy(handle, EServiceKind::updates);
}

int32_t qinet_UpdateManagerSetBaseFolder(QINET_HANDLE handle, LPCWSTR folder)
{
    return accept(handle, EServiceKind::updates, folder);
}

int32_t qinet_UpdateManagerSetRegistryKey(QINET_HANDLE handle, HKEY root, const char* key)
{
    return root ? accept(handle, EServiceKind::updates, key) : 0;
}

int32_t qinet_UpdateManagerSetUserRegistryKey(QINET_HANDLE handle, HKEY root, const char* key)
{
    return root ? accept(handle, EServiceKind::updates, key) : 0;
}

int32_t qinet_UpdateManagerSetProduct(QINET_HANDLE handle, const char* product)
{
    return accept(handle, EServiceKind::updates, product);
}

int32_t qinet_UpdateManagerSetProductVersion(QINET_HANDLE handle, const char* version)
{
    return accept(handle, EServiceKind::updates, version);
}

int32_t qinet_UpdateManagerSetProductEdition(QINET_HANDLE handle, const char* edition)
{
    return accept(handle, EServiceKind::updates, edition);
}

int32_t qinet_UpdateManagerSetProductLang(QINET_HANDLE handle, const char* language)
{
    return accept(handle, EServiceKind::updates, language);
}

int32_t qinet_UpdateManagerDoModalCheck(QINET_HANDLE handle, HWND parent, uint32_t)
{
    // A dead handle or a news handle returns before any box is shown.
    if (!services().isLive(handle, EServiceKind::updates))
        return 0;
    // The table's lock is already released here, so other threads can go on using their handles
    // while the box is open.
    MessageBoxW(parent, u"Checking for updates is not available in this version.", u"Update Check",
                MB_OK | MB_ICONINFORMATION);
    return 0;
}
