// Drop-target registration: one target per window, held with a reference
// until it is revoked.
#include "winapi/windowing/dragdrop/DropTargets.h"

#include <map>
#include <mutex>

const IID IID_IDropTarget = {0x00000122, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
const IID IID_IDropSource = {0x00000121, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

namespace winapi {

namespace {

struct Registry {
    std::mutex lock;
    std::map<HWND, IDropTarget*> targets;
};

Registry& registry()
{
    static Registry instance;
    return instance;
}

}

IDropTarget* findDropTarget(HWND window, HWND& registeredWindow)
{
    for (HWND current = window; current && IsWindow(current); current = GetAncestor(current, GA_PARENT)) {
        Registry& r = registry();
        std::lock_guard<std::mutex> guard(r.lock);
        const auto found = r.targets.find(current);
        if (found != r.targets.end()) {
            found->second->AddRef();
            registeredWindow = current;
            return found->second;
        }
    }
    registeredWindow = nullptr;
    return nullptr;
}

}

using namespace winapi;

HRESULT WINAPI RegisterDragDrop(HWND window, LPDROPTARGET target)
{
    if (!IsWindow(window))
        return DRAGDROP_E_INVALIDHWND;
    if (!target)
        return E_INVALIDARG;
    Registry& r = registry();
    {
        std::lock_guard<std::mutex> guard(r.lock);
        if (!r.targets.emplace(window, target).second)
            return DRAGDROP_E_ALREADYREGISTERED;
    }
    target->AddRef();
    return S_OK;
}

HRESULT WINAPI RevokeDragDrop(HWND window)
{
    IDropTarget* target = nullptr;
    {
        Registry& r = registry();
        std::lock_guard<std::mutex> guard(r.lock);
        const auto found = r.targets.find(window);
        if (found != r.targets.end()) {
            target = found->second;
            r.targets.erase(found);
        }
    }
    if (!target)
        return IsWindow(window) ? DRAGDROP_E_NOTREGISTERED : DRAGDROP_E_INVALIDHWND;
    target->Release();
    return S_OK;
}
