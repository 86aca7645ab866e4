// The package manager: holds the process's packages, starts and stops them,
// and keeps the register of named globals.
//
// Packages are held with one reference each, in the order they were added.
// startAllPackages starts the core package "korvo" first and then every
// package in adding order; stopAllPackages stops them from the last started
// to the first. The manager listens to its packages (without a reference), so
// a package started or stopped on its own still enters or leaves the start
// order.
//
// Globals are required and released by name. The first requireGlobal of a
// name asks the packages, newest first, to provide it; later ones only count.
// The release that brings the count back to 0 asks the packages, newest
// first, to give the global back.
//
// Main thread only; nothing is locked. A package's start may call back into
// the manager (to require globals, or to start other packages) while the
// manager is starting packages.
#pragma once

#include "korvo/Array.h"
#include "korvo/Object.h"
#include "korvo/P.h"
#include "korvo/Package.h"
#include "korvo/SimpleHashTable.h"
#include "korvo/String.h"

#include <cstdint>

namespace korvo {

class IPackageManager : public virtual IBase {
public:
    // The process's one package manager, set by korvo::initialize.
    static P<IPackageManager> global;

    // A null package throws CInvalidArgError.
    virtual void addPackage(P<IPackage> package) = 0;
    virtual bool removePackage(IPackage* package) = 0;
    // The first package in adding order with exactly that name, or null.
    virtual P<IPackage> findPackage(const String& name) = 0;
    // False when no package has that name.
    virtual bool startPackage(const String& name) = 0;
    virtual bool stopPackage(const String& name) = 0;
    // True when the global is provided. Names are compared exactly.
    virtual bool requireGlobal(const String& name) = 0;
    // True when a requirer still holds the global or a package gave it back.
    virtual bool releaseGlobal(const String& name) = 0;
    virtual void startAllPackages() = 0;
    virtual void stopAllPackages() = 0;
};

class CPackageManager : public CObject, public IPackageManager, public IPackageListener {
public:
    CPackageManager();
    // Neither stops the packages nor releases globals; it stops listening to
    // the packages and drops its references to them.
    ~CPackageManager() override;
    CPackageManager(const CPackageManager&) = delete;
    CPackageManager& operator=(const CPackageManager&) = delete;

    // A package that is already started enters the start order at once.
    void addPackage(P<IPackage> package) override;
    bool removePackage(IPackage* package) override;
    P<IPackage> findPackage(const String& name) override;
    bool startPackage(const String& name) override;
    bool stopPackage(const String& name) override;
    bool requireGlobal(const String& name) override;
    bool releaseGlobal(const String& name) override;
    // Reaches packages added while it runs. An error ends it and passes on.
    void startAllPackages() override;
    // Stops the packages that were started when it began, last started first.
    void stopAllPackages() override;

    void packageStarted(IPackage* package) override;
    void packageStopped(IPackage* package) override;

private:
    void startOne(const P<IPackage>& package);
    void stopOne(const P<IPackage>& package);
    void enterStartOrder(IPackage* package);

    TSimpleHashTable<String, int32_t> m_globalCounts;
    P<IArray> m_packages;
    P<IArray> m_startOrder;
    P<IArray> m_packagesBeingStarted;
};

// The framework's start, before anything else of it is used: makes sure the
// global lock exists, sets IPackageManager::global to a new manager (the
// previous one is released) and adds the core package to it. Starts nothing.
void initialize();

}
