/*
 * Starts processes by asking the registered factories in the order of the list; the first one to
 * return a process wins. One mutex guards the list and stays locked while factories are asked.
 * tryStartProcess answers null when no factory takes the executable, and startProcess turns that
 * into an exception. The free function at the end needs a global manager and throws without one.
 */
#include "korvo/ProcessManager.h"

#include "korvo/Errors.h"

namespace korvo {

P<IProcessManager> IProcessManager::global;

// createMutex throws without a mutex factory, so that factory must be installed before a manager
// is built.
CProcessManager::CProcessManager()
    : m_mutex(createMutex())
    , m_factories(adopt(new TCleaningSimpleArray<P<IProcessFactory>>()))
{
}

CProcessManager::~CProcessManager() = default;

P<IProcess> CProcessManager::tryStartProcess(const IURI* executable, const String& arguments,
                                             const OptionalFolder& workingFolder, const OptionalReserved& reserved)
{
    if (!executable)
        throw CInvalidArgError("executable", "korvo::CProcessManager::tryStartProcess");
    CMutexLock lock(m_mutex);
    // A factory may change the list through the manager: the count is read
    // anew and the factory asked is held during its call.
    for (int32_t i = 0; i < m_factories->m_array.m_nSize; ++i) {
        const P<IProcessFactory> factory = m_factories->m_array.getAt(i);
        // Null means the factory declines and the next is asked: if A returns null and B a
        // process, a third factory is not asked. An exception from a factory ends the search, and
        // the guard unlocks the mutex.
        if (P<IProcess> process = factory->tryStartProcess(executable, arguments, workingFolder, reserved))
            return process;
    }
    return nullptr;
}

P<IProcess> CProcessManager::startProcess(const IURI* executable, const String& arguments,
                                          const OptionalFolder& workingFolder, const OptionalReserved& reserved)
{
    P<IProcess> process = tryStartProcess(executable, arguments, workingFolder, reserved);
    if (!process)
        throw CURITypeNotSupportedError(executable);
    return process;
}

void CProcessManager::addProcessFactory(IProcessFactory* factory)
{
    // Keeping null out of the list lets the search call each factory without a test.
    if (!factory)
        throw CInvalidArgError("factory", "korvo::CProcessManager::addProcessFactory");
    CMutexLock lock(m_mutex);
    m_factories->m_array.add(P<IProcessFactory>(factory));
}

void CProcessManager::removeProcessFactory(IProcessFactory* factory)
{
    CMutexLock lock(m_mutex);
    m_factories->remove(P<IProcessFactory>(factory));
}

P<IProcess> startProcess(const IURI* executable, const String& arguments, const OptionalFolder& workingFolder,
                         const OptionalReserved& reserved)
{
    const P<IProcessManager> manager = IProcessManager::global;
    if (!manager)
        throw CError("The process manager is not available.");
    return manager->startProcess(executable, arguments, workingFolder, reserved);
}

}
