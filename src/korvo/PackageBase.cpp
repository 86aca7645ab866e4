/*
 * Provides the common part of a package: its started state, its listeners and the record of
 * globals it has provided. Derived classes do the actual work in the protected-style hooks
 * beginning with "on", and the public methods surround these with flags, bookkeeping and
 * notifications. Listeners are called only after the hook has returned and the state is updated.
 * The default hooks do nothing on start and stop and refuse every global.
 */
#include "korvo/PackageBase.h"

#include "korvo/Cast.h"
#include "korvo/IString.h"

namespace korvo {

namespace {

// Clears a state flag when it goes, whichever way the scope is left.
class CFlagReset {
public:
    explicit CFlagReset(bool& flag) : m_flag(flag) { m_flag = true; }
    ~CFlagReset() { m_flag = false; }
    CFlagReset(const CFlagReset&) = delete;
    CFlagReset& operator=(const CFlagReset&) = delete;

private:
    bool& m_flag;
};

// Exact comparison of the whole text; an entry that is not a string stands
// for the null string.
bool isName(const IBase* entry, const String& name)
{
    if (const auto* text = dynamic_cast<const IString*>(entry))
        return text->equals(name, 0, -1);
    return String().equals(name);
}

// The index of the first entry with the name, or -1.
int32_t indexOfName(const IConstArray& names, const String& name)
{
    for (int32_t index = 0; index < names.getSize(); ++index) {
        if (isName(names.getAt(index), name))
            return index;
    }
    return -1;
}

}

CPackageBase::CPackageBase(const String& name) : m_name(name), m_providedGlobals(createConstArray())
{
}

CPackageBase::~CPackageBase() = default;

String CPackageBase::getName()
{
    return m_name;
}

void CPackageBase::start()
{
    // A hook that calls start() or stop() again while a change is running finds one of the flags
    // set, and the call is ignored.
    if (m_bStarted || m_bStarting || m_bStopping)
        return;
    {
        const CFlagReset starting(m_bStarting);
        onStart();
        // If onStart throws, this line and the notification are skipped. CFlagReset still clears
        // m_bStarting, so the package counts as not started and start() can be tried again.
        m_bStarted = true;
    }
    // The inner scope has ended and both flags are down, so a listener may call stop() from within
    // packageStarted.
    const P<IPackage> self = mustCast<IPackage>(this);
    m_listeners.notifyNewestFirst([&](IPackageListener* listener) { listener->packageStarted(self.get()); });
}

void CPackageBase::stop()
{
    if (m_bStopping || m_bStarting)
        return;
    {
        const CFlagReset stopping(m_bStopping);
        onStop();
        m_bStarted = false;
    }
    const P<IPackage> self = mustCast<IPackage>(this);
    m_listeners.notifyNewestFirst([&](IPackageListener* listener) { listener->packageStopped(self.get()); });
}

bool CPackageBase::isStarted()
{
    return m_bStarted;
}

bool CPackageBase::requireGlobal(const String& name)
{
    if (!onRequireGlobal(name))
        return false;
    // Each successful call adds an entry: a name required twice is listed twice and needs two
    // successful releases to disappear.
    m_providedGlobals->add(PC<IBase>(name.get()));
    return true;
}

bool CPackageBase::releaseGlobal(const String& name)
{
    // Only a name this package has provided reaches the hook.
    if (indexOfName(*m_providedGlobals, name) < 0)
        return false;
    if (!onReleaseGlobal(name))
        return false;
    // The hook may have required or released names meanwhile: look again.
    if (const int32_t index = indexOfName(*m_providedGlobals, name); index >= 0)
        m_providedGlobals->removeAt(index);
    return true;
}

void CPackageBase::addPackageListener(IPackageListener* listener)
{
    m_listeners.add(listener);
}

void CPackageBase::addOwnedPackageListener(IPackageListener* listener)
{
    m_listeners.addKept(listener);
}

bool CPackageBase::removePackageListener(IPackageListener* listener)
{
    return m_listeners.remove(listener);
}

void CPackageBase::onStart()
{
}

void CPackageBase::onStop()
{
}

bool CPackageBase::onRequireGlobal(const String&)
{
    return false;
}

bool CPackageBase::onReleaseGlobal(const String&)
{
    return false;
}

}
