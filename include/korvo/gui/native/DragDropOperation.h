// The drag source of drag and drop: the toolkit's drag operation over OLE.
// start runs DoDragDrop on the calling thread until the drag ends; the
// operation answers the loop's questions (whether the holding button is
// still down, feedback on the target's effect). Effects are 1 copy, 2 move,
// 4 link; any other combination counts as none. The finished flag, the
// effect and the listener list are guarded by the operation's lock;
// listeners are called without it.
#pragma once

#include "korvo/FrailArray.h"
#include "korvo/Mutex.h"
#include "korvo/Object.h"
#include "korvo/gui/window/DragDropOperation.h"

#include "winapi/ole32.h"

#include <vector>

namespace korvo::gui::win32 {

class CDragDropOperation : public CObject, public virtual IDragDropOperation, public IDropSource {
public:
    // The mouse button that holds the drag: 0 left, 1 right, 2 middle.
    CDragDropOperation(IMultiFormatData* data, int32_t mouseButton, int32_t allowedEffects);

    // A single effect bit stays, anything else is 0.
    static int32_t normalizedEffect(DWORD effect);

    // CError when it has begun already.
    void start() override;
    bool hasStarted() const override;
    bool hasFinished() const override;
    P<IMultiFormatData> getData() const override;
    int32_t getAllowedEffects() const override;
    int32_t getResultEffect() const override;
    void setUserData(IBase* userData) override;
    P<IBase> getUserData() const override;
    void addListenerFrail(IDragDropListener* listener) override;
    void addListener(IDragDropListener* listener) override;
    bool removeListener(IDragDropListener* listener) override;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID interfaceId, void** object) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;
    HRESULT STDMETHODCALLTYPE QueryContinueDrag(BOOL escapePressed, DWORD keyState) override;
    HRESULT STDMETHODCALLTYPE GiveFeedback(DWORD effect) override;

private:
    // The listeners, newest first, each retained; taken under the lock.
    std::vector<P<IDragDropListener>> listenersNewestFirst() const;

    bool m_started = false;
    bool m_finished = false;
    int32_t m_allowedEffects;
    int32_t m_effect = 0;
    int32_t m_mouseButton;
    P<IMultiFormatData> m_data;
    P<IBase> m_userData;
    TFrailArray<IDragDropListener> m_listeners;
    P<IMutex> m_lock;
};

}
