// A platform package for tests, until the real one exists. It provides the
// three globals the core package requires:
//   "korvo::IMutexFactory::global"  a factory over the platform's own mutexes
//   "korvo::ISystem::global"        the package's CTestSystem
//   "korvo::ITimerManager::global"  the name only; no pointer is set
// and clears each pointer again when the global is given back (only while
// the pointer still holds what it set). It counts the requests per name, and
// a test may tell it to refuse a name, to answer true without setting the
// pointer, or to throw.
#pragma once

#include "korvo/Mutex.h"
#include "korvo/Object.h"
#include "korvo/PackageBase.h"
#include "korvo/String.h"
#include "korvo/System.h"
#include "korvo/corewin32/MutexFactory.h"

#include "support/StringText.h"
#include "support/TestSystem.h"

#include <algorithm>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace testsupport {

class CTestPlatformPackage : public korvo::CPackageBase {
public:
    static constexpr const char* mutexFactoryName = "korvo::IMutexFactory::global";
    static constexpr const char* systemName = "korvo::ISystem::global";
    static constexpr const char* timerManagerName = "korvo::ITimerManager::global";

    enum class EAnswer {
        provide,
        // Answers false.
        refuse,
        // Answers true but leaves the pointer as it is.
        answerWithoutService,
        // Throws std::runtime_error.
        fail,
    };

    explicit CTestPlatformPackage(const korvo::String& name = korvo::String("test.platform"))
        : CPackageBase(name)
        , m_system(korvo::adopt(new CTestSystem))
    {
    }

    const korvo::P<CTestSystem>& system() const { return m_system; }
    void setAnswer(const std::string& name, EAnswer answer) { m_answers[name] = answer; }
    // The hooks' calls in order, as "require <name>" and "release <name>",
    // whatever they answered.
    const std::vector<std::string>& calls() const { return m_calls; }
    int requireCount(const std::string& name) const { return count("require " + name); }
    int releaseCount(const std::string& name) const { return count("release " + name); }

protected:
    bool onRequireGlobal(const korvo::String& name) override
    {
        const std::string key = utf8(name);
        m_calls.push_back("require " + key);
        if (key != mutexFactoryName && key != systemName && key != timerManagerName)
            return false;
        const auto answer = m_answers.find(key);
        if (answer != m_answers.end()) {
            if (answer->second == EAnswer::refuse)
                return false;
            if (answer->second == EAnswer::answerWithoutService)
                return true;
            if (answer->second == EAnswer::fail)
                throw std::runtime_error("platform failure");
        }
        if (key == mutexFactoryName) {
            m_mutexFactory = korvo::adopt<korvo::IMutexFactory>(new korvo::win32::CMutexFactory);
            korvo::IMutexFactory::global = m_mutexFactory;
        } else if (key == systemName) {
            korvo::ISystem::global = m_system;
        }
        return true;
    }

    bool onReleaseGlobal(const korvo::String& name) override
    {
        const std::string key = utf8(name);
        m_calls.push_back("release " + key);
        if (key == mutexFactoryName) {
            if (m_mutexFactory && korvo::IMutexFactory::global == m_mutexFactory)
                korvo::IMutexFactory::global = nullptr;
            m_mutexFactory = nullptr;
        } else if (key == systemName) {
            if (korvo::ISystem::global == m_system)
                korvo::ISystem::global = nullptr;
        }
        return true;
    }

private:
    int count(const std::string& call) const
    {
        return static_cast<int>(std::count(m_calls.begin(), m_calls.end(), call));
    }

    korvo::P<CTestSystem> m_system;
    korvo::P<korvo::IMutexFactory> m_mutexFactory;
    std::map<std::string, EAnswer> m_answers;
    std::vector<std::string> m_calls;
};

}
