// Task memory (CoTaskMemAlloc) and the task allocator object of the shell.
// The allocator is one static object; its reference count is kept only for
// the protocol.
#include "winapi/ole32.h"
#include "winapi/shell32.h"

#include <atomic>
#include <cstdlib>

LPVOID WINAPI CoTaskMemAlloc(SIZE_T bytes)
{
    return std::malloc(bytes ? bytes : 1);
}

void WINAPI CoTaskMemFree(LPVOID block)
{
    std::free(block);
}

namespace {

class CTaskAllocator final : public IMalloc {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID interfaceId, void** object) override
    {
        if (!object)
            return E_POINTER;
        if (interfaceId == IID_IUnknown || interfaceId == IID_IMalloc) {
            AddRef();
            *object = static_cast<IMalloc*>(this);
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++m_references; }
    // Never deleted: the allocator lives as long as the process.
    ULONG STDMETHODCALLTYPE Release() override { return m_references > 1 ? --m_references : 1; }
    LPVOID STDMETHODCALLTYPE Alloc(SIZE_T bytes) override { return CoTaskMemAlloc(bytes); }
    LPVOID STDMETHODCALLTYPE Realloc(LPVOID block, SIZE_T bytes) override
    {
        return std::realloc(block, bytes ? bytes : 1);
    }
    void STDMETHODCALLTYPE Free(LPVOID block) override { CoTaskMemFree(block); }

private:
    std::atomic<ULONG> m_references{1};
};

CTaskAllocator taskAllocator;

}

HRESULT WINAPI SHGetMalloc(IMalloc** malloc)
{
    if (!malloc)
        return E_POINTER;
    taskAllocator.AddRef();
    *malloc = &taskAllocator;
    return S_OK;
}
