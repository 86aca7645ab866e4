// Packages: the units of the framework that are started and stopped together.
//
// A package creates its services when it starts and drops them when it
// stops. Some services are globals published under a name such as
// "korvo::ISystem::global"; a package provides such a global when asked
// through requireGlobal, in any state (also before it has started), and gives
// it up through releaseGlobal. Code normally goes through the package manager
// (korvo/PackageManager.h), which counts the requirers of each name.
//
// States: not started -> starting -> started -> stopping -> not started. A
// start while starting, stopping or started is ignored; a stop while starting
// or stopping is ignored. A failed start or stop returns the package to the
// state it had before and passes the error on.
//
// Packages and their listeners live on the main thread; nothing is locked.
#pragma once

#include "korvo/IBase.h"
#include "korvo/String.h"

namespace korvo {

class IPackage;

// Told when a package has started and when it has stopped.
class IPackageListener : public virtual IBase {
public:
    virtual void packageStarted(IPackage* package) = 0;
    virtual void packageStopped(IPackage* package) = 0;
};

class IPackage : public virtual IBase {
public:
    virtual String getName() = 0;
    virtual void start() = 0;
    virtual void stop() = 0;
    virtual bool isStarted() = 0;
    // Provides the global of that name; true when this package did.
    virtual bool requireGlobal(const String& name) = 0;
    // Gives back a global this package provided; true when it did.
    virtual bool releaseGlobal(const String& name) = 0;
    // Registers the listener without holding a reference to it.
    virtual void addPackageListener(IPackageListener* listener) = 0;
    // Registers the listener and holds a reference until it is removed.
    virtual void addOwnedPackageListener(IPackageListener* listener) = 0;
    // Removes one registration; false when the listener was not registered.
    virtual bool removePackageListener(IPackageListener* listener) = 0;
};

}
