// A private home folder for one test: HOME and XDG_CONFIG_HOME point into a
// temporary folder and XDG_DATA_HOME is unset, until the object goes away.
#pragma once

#include "support/ScopedEnvironment.h"
#include "support/TemporaryFolder.h"

#include <filesystem>
#include <string>

namespace testsupport {

class PrivateHome {
public:
    PrivateHome()
    {
        home = std::filesystem::canonical(folder.path()).string() + "/home";
        std::filesystem::create_directories(home + "/.config");
        environment.set("HOME", home);
        environment.set("XDG_CONFIG_HOME", home + "/.config");
        environment.unset("XDG_DATA_HOME");
    }

    TemporaryFolder folder;
    ScopedEnvironment environment;
    std::string home;
};

}
