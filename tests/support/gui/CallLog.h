// The lines a fake window system and its cores write, one per call, in the
// order the calls came: "<window> <operation> <arguments>". Several window
// systems may share one log, so the order across them shows too. A log that
// is switched off keeps nothing (benchmarks measure the windows, not it).
#pragma once

#include "korvo/Object.h"

#include <string>
#include <utility>
#include <vector>

namespace testsupport {

class CCallLog : public korvo::CObject {
public:
    std::vector<std::string> lines;
    bool enabled = true;

    void add(std::string line)
    {
        if (enabled)
            lines.push_back(std::move(line));
    }

    // The lines so far; the log starts empty again.
    std::vector<std::string> take() { return std::exchange(lines, {}); }

    // The lines so far that start with the prefix; the log starts empty again.
    std::vector<std::string> take(const std::string& prefix)
    {
        std::vector<std::string> matching;
        for (std::string& line : take()) {
            if (line.compare(0, prefix.size(), prefix) == 0)
                matching.push_back(std::move(line));
        }
        return matching;
    }
};

}
