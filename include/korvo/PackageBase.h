// CPackageBase: the usual implementation of IPackage. A package derives from
// it and overrides the hooks: onStart and onStop do the work of a start and a
// stop, onRequireGlobal and onReleaseGlobal provide and give back the globals
// of the package.
//
// start and stop keep the state flags and tell the listeners, newest first,
// after the hook has succeeded. An error from a hook leaves the flags as they
// were before the call and reaches the caller.
//
// The base remembers every name it provided (once per successful
// requireGlobal), so releaseGlobal asks the hook only for names that were
// provided and not yet given back.
#pragma once

#include "korvo/ConstArray.h"
#include "korvo/FrailArray.h"
#include "korvo/Object.h"
#include "korvo/P.h"
#include "korvo/Package.h"
#include "korvo/String.h"

namespace korvo {

class CPackageBase : public CObject, public IPackage {
public:
    explicit CPackageBase(const String& name);
    ~CPackageBase() override;
    CPackageBase(const CPackageBase&) = delete;
    CPackageBase& operator=(const CPackageBase&) = delete;

    String getName() override;
    void start() override;
    // Runs onStop also when the package is not started.
    void stop() override;
    bool isStarted() override;
    bool requireGlobal(const String& name) override;
    bool releaseGlobal(const String& name) override;
    void addPackageListener(IPackageListener* listener) override;
    void addOwnedPackageListener(IPackageListener* listener) override;
    bool removePackageListener(IPackageListener* listener) override;

protected:
    virtual void onStart();
    virtual void onStop();
    // True when the package provides the global; the default provides none.
    virtual bool onRequireGlobal(const String& name);
    // True when the package gave the global back.
    virtual bool onReleaseGlobal(const String& name);

private:
    String m_name;
    bool m_bStarting = false;
    bool m_bStopping = false;
    bool m_bStarted = false;
    TFrailArray<IPackageListener> m_listeners;
    // The names provided and not yet given back, as IString elements.
    P<IConstArray> m_providedGlobals;
};

}
