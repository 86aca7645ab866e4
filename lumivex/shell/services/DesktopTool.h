// Running a desktop database tool (update-desktop-database,
// update-mime-database) after the program changed the user's entries.
#pragma once

#include <string>
#include <vector>

namespace lvx {

// Starts the program of the argument vector from PATH, without a shell, and
// waits at most ten seconds for it (then it is killed). A tool that is not
// installed, fails or hangs changes nothing here: the desktop reads the
// entries itself later.
void runDesktopTool(const std::vector<std::string>& arguments);

}
