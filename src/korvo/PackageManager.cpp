/*
 * Keeps the registered packages, starts and stops them, and passes requests for named globals on
 * to them. The manager listens to each package, so one that is started or stopped directly also
 * enters or leaves m_startOrder. m_packagesBeingStarted marks packages whose start is under way
 * and so ends circles of packages starting each other. Globals are counted by name: while a name
 * is counted, further requires and all but the last release are settled here without asking a
 * package.
 */
#include "korvo/PackageManager.h"

#include "korvo/Cast.h"
#include "korvo/CorePackage.h"
#include "korvo/Errors.h"
#include "korvo/GlobalLock.h"
#include "korvo/ScopeExit.h"

#include <algorithm>
#include <vector>

namespace korvo {

P<IPackageManager> IPackageManager::global;

namespace {

P<IPackage> packageAt(IArray& packages, int32_t index)
{
    return P<IPackage>(cast<IPackage>(packages.getAt(index)));
}

// Asks the packages, newest first, until one answers true; an answer may add
// or remove packages.
template <class Ask>
bool askNewestFirst(IArray& packages, Ask ask)
{
    // The index is cut to the current size on each turn, so packages removed by an answer cannot
    // leave it past the end. With 3 packages the order is 2, 1, 0; if the first answer leaves just
    // 1 package, index 0 is next.
    for (int32_t index = packages.getSize();;) {
        index = std::min(index, packages.getSize()) - 1;
        if (index < 0)
            return false;
        const P<IPackage> package = packageAt(packages, index);
        if (package && ask(*package))
            return true;
    }
}

}

CPackageManager::CPackageManager()
    : m_globalCounts(0.8, 2.0)
    , m_packages(newArray())
    , m_startOrder(newArray())
    , m_packagesBeingStarted(newArray())
{
}

CPackageManager::~CPackageManager()
{
    // A package that outlives the manager must not call it any more.
    for (int32_t index = 0; index < m_packages->getSize(); ++index) {
        if (const P<IPackage> package = packageAt(*m_packages, index))
            package->removePackageListener(this);
    }
}

void CPackageManager::addPackage(P<IPackage> package)
{
    if (!package)
        throw CInvalidArgError(String("null package"), String("korvo::CPackageManager::addPackage"));
    m_packages->add(package);
    // A package that is already running will not announce its start again, so it is entered here.
    if (package->isStarted())
        enterStartOrder(package.get());
    package->addPackageListener(this);
}

bool CPackageManager::removePackage(IPackage* package)
{
    // Held here: the array may hold the last reference.
    const P<IPackage> kept(package);
    m_startOrder->remove(package);
    m_packagesBeingStarted->remove(package);
    if (!m_packages->remove(package))
        return false;
    if (package)
        package->removePackageListener(this);
    return true;
}

P<IPackage> CPackageManager::findPackage(const String& name)
{
    for (int32_t index = 0; index < m_packages->getSize(); ++index) {
        P<IPackage> package = packageAt(*m_packages, index);
        if (package && package->getName().equals(name))
            return package;
    }
    return nullptr;
}

bool CPackageManager::startPackage(const String& name)
{
    const P<IPackage> package = findPackage(name);
    if (!package)
        return false;
    startOne(package);
    return true;
}

bool CPackageManager::stopPackage(const String& name)
{
    const P<IPackage> package = findPackage(name);
    if (!package)
        return false;
    stopOne(package);
    return true;
}

bool CPackageManager::requireGlobal(const String& name)
{
    int32_t count = 0;
    if (m_globalCounts.get(name, count) && count > 0) {
        m_globalCounts.put(name, count + 1);
        return true;
    }
    if (!askNewestFirst(*m_packages, [&](IPackage& package) { return package.requireGlobal(name); }))
        return false;
    // The count is stored only after a package has agreed; a refused name leaves no entry, and the
    // next require asks again.
    m_globalCounts.put(name, 1);
    return true;
}

bool CPackageManager::releaseGlobal(const String& name)
{
    int32_t count = 0;
    if (m_globalCounts.get(name, count) && count > 0) {
        // With a count of 2, the first release stores 1 and returns; the second removes the entry
        // and goes on to the packages. A name that was never counted goes to the packages as well.
        if (--count > 0) {
            m_globalCounts.put(name, count);
            return true;
        }
        m_globalCounts.remove(name);
    }
    return askNewestFirst(*m_packages, [&](IPackage& package) { return package.releaseGlobal(name); });
}

void CPackageManager::startAllPackages()
{
    // The package named korvo goes first, wherever it stands in the array; the loop then passes
    // over it because it is already in the start order.
    startPackage(String::fromLatin1Literal("korvo"));
    // The size is read on each turn, so a package appended by another's start is started too.
    for (int32_t index = 0; index < m_packages->getSize(); ++index) {
        if (const P<IPackage> package = packageAt(*m_packages, index))
            startOne(package);
    }
}

void CPackageManager::stopAllPackages()
{
    // Works on a copy, since each stop takes entries out of m_startOrder. Packages entered as A,
    // B, C are stopped as C, B, A.
    std::vector<P<IPackage>> started;
    for (int32_t index = 0; index < m_startOrder->getSize(); ++index)
        started.push_back(packageAt(*m_startOrder, index));
    for (auto it = started.rbegin(); it != started.rend(); ++it) {
        // One stopped meanwhile by another's stop is not stopped again.
        if (*it && m_startOrder->contains(it->get()))
            stopOne(*it);
    }
}

void CPackageManager::packageStarted(IPackage* package)
{
    if (!m_packages->contains(package))
        return;
    m_packagesBeingStarted->remove(package);
    enterStartOrder(package);
}

void CPackageManager::packageStopped(IPackage* package)
{
    if (!m_packages->contains(package))
        return;
    m_packagesBeingStarted->remove(package);
    m_startOrder->remove(package);
}

void CPackageManager::startOne(const P<IPackage>& package)
{
    // Also returns while the package is still being started: if A's start asks for B and B's start
    // asks for A, that second request for A ends here.
    if (m_startOrder->contains(package.get()) || m_packagesBeingStarted->contains(package.get()))
        return;
    m_packagesBeingStarted->add(package);
    {
        // Runs on an exception as well; a mark left behind by a failed start would make every
        // later attempt return at the check above.
        const TScopeExit started([&] { m_packagesBeingStarted->remove(package.get()); });
        if (!package->isStarted())
            package->start();
    }
    // packageStarted has normally entered the package by now. This call covers one that was
    // already running, and enterStartOrder ignores a second entry.
    enterStartOrder(package.get());
}

void CPackageManager::stopOne(const P<IPackage>& package)
{
    package->stop();
    m_packagesBeingStarted->remove(package.get());
    m_startOrder->remove(package.get());
}

// A package enters when its start is complete. If A starts B from its own start, B is listed
// before A, and stopping in reverse order stops A while B is still running.
void CPackageManager::enterStartOrder(IPackage* package)
{
    if (!m_startOrder->contains(package))
        m_startOrder->add(P<IBase>(package));
}

void initialize()
{
    getGlobalLock();
    IPackageManager::global = adopt(new CPackageManager);
    IPackageManager::global->addPackage(adopt<IPackage>(new CPackage));
}

}
