// Shared pieces of the shell and special-folder tests: a private home with
// its XDG folders and registry, text conversions and a system service
// installed as the global one.
#pragma once

#include "korvo/String.h"
#include "korvo/windows/System.h"
#include "support/ScopedMutexFactory.h"
#include "support/TemporaryFolder.h"
#include "support/TestSystem.h"

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace shelltest {

inline std::string utf8(const korvo::String& text)
{
    if (text.isNull())
        return "<null>";
    const korvo::String bytes = text.toUTF8();
    return {reinterpret_cast<const char*>(bytes->getData()), static_cast<size_t>(bytes->byteLength())};
}

inline korvo::String fromUtf8(const std::string& text)
{
    return korvo::String::fromUTF8Count(reinterpret_cast<const uint8_t*>(text.data()),
                                        static_cast<int32_t>(text.size()));
}

inline std::string textOf(const korvo::IURI* uri)
{
    return uri ? utf8(uri->getText()) : "<null>";
}

// Sets environment variables for one test and puts the old values back.
class ScopedEnvironment {
public:
    ScopedEnvironment() = default;
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;
    ~ScopedEnvironment()
    {
        for (auto saved = m_saved.rbegin(); saved != m_saved.rend(); ++saved) {
            if (saved->second)
                setenv(saved->first.c_str(), saved->second->c_str(), 1);
            else
                unsetenv(saved->first.c_str());
        }
    }
    void set(const char* name, const std::string& value)
    {
        save(name);
        setenv(name, value.c_str(), 1);
    }
    void unset(const char* name)
    {
        save(name);
        unsetenv(name);
    }

private:
    void save(const char* name)
    {
        const char* value = std::getenv(name);
        m_saved.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
    }
    std::vector<std::pair<std::string, std::optional<std::string>>> m_saved;
};

// A real system service as the global one, over a private home folder whose
// XDG folders and registry live in a temporary folder.
class CShellFixture {
public:
    CShellFixture()
    {
        home = std::filesystem::canonical(folder.path()).string() + "/home";
        std::filesystem::create_directories(home + "/.config");
        environment.set("HOME", home);
        environment.set("XDG_CONFIG_HOME", home + "/.config");
        environment.unset("XDG_DATA_HOME");
        environment.set("KORVO_REGISTRY_DIR", home + "/registry");
    }

    testsupport::TemporaryFolder folder;
    ScopedEnvironment environment;
    std::string home;
    testsupport::ScopedMutexFactory mutexFactory;
    korvo::P<korvo::win32::CSystem> system = korvo::adopt(new korvo::win32::CSystem);
    testsupport::ScopedGlobalSystem globalSystem{system};
};

}
