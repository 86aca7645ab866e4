// A core factory of one widget kind for the fake window system: create
// makes a TRecordingCore (a CRecordingCoreWindow of the kind) for the
// front, logging like every recording core. It points at its window system
// without a reference (the system owns it through its registry).
//
//   addRecordingKindFactory<ICoreButtonFactory, IButton, ICoreButton,
//                           CRecordingButtonCore>(system, key, name, log);
#pragma once

#include "korvo/Object.h"
#include "korvo/P.h"
#include "korvo/String.h"
#include "korvo/ValueList.h"
#include "korvo/gui/window/WindowSystem.h"
#include "support/gui/CallLog.h"

#include <string>
#include <utility>

namespace testsupport {

template <class TFactory, class TFront, class TCore, class TRecordingCore>
class TRecordingKindFactory : public korvo::CObject, public virtual TFactory {
public:
    TRecordingKindFactory(korvo::gui::IWindowSystem* windowSystem, std::string systemName, korvo::P<CCallLog> log)
        : m_windowSystem(windowSystem)
        , m_systemName(std::move(systemName))
        , m_log(std::move(log))
    {
    }

    korvo::P<TCore> create(TFront* front, const korvo::IValueList* properties) override
    {
        return korvo::adopt<TCore>(new TRecordingCore(front, properties, m_windowSystem, m_systemName, m_log));
    }

private:
    korvo::gui::IWindowSystem* m_windowSystem;
    std::string m_systemName;
    korvo::P<CCallLog> m_log;
};

template <class TFactory, class TFront, class TCore, class TRecordingCore>
void addRecordingKindFactory(korvo::gui::IWindowSystem& windowSystem, const char* key, const std::string& systemName,
                             const korvo::P<CCallLog>& log)
{
    windowSystem.addCoreWindowFactory(
        korvo::String::fromLatin1Literal(key),
        korvo::adopt<korvo::IBase>(static_cast<TFactory*>(
            new TRecordingKindFactory<TFactory, TFront, TCore, TRecordingCore>(&windowSystem, systemName, log))));
}

}
