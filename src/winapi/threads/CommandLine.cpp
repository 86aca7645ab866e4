/*
 * Splits a command line in one pass from left to right, with a position that each helper moves
 * past what it took. The program name comes first and has simpler rules than the arguments, as
 * backslashes mean nothing special in it. Only then are arguments taken, each after its leading
 * blanks are skipped.
 */
#include "winapi/threads/CommandLine.h"

namespace winapi {

namespace {

bool isBlank(char16_t c)
{
    return c == u' ' || c == u'\t';
}

size_t skipBlanks(const std::u16string& line, size_t at)
{
    while (at < line.size() && isBlank(line[at]))
        ++at;
    return at;
}

// The program name starting at `at`; `at` moves past it.
std::u16string takeProgramName(const std::u16string& line, size_t& at)
{
    std::u16string name;
    if (at < line.size() && line[at] == u'"') {
        const size_t close = line.find(u'"', at + 1);
        // Without a closing quote the name runs to the end of the line.
        const size_t end = close == std::u16string::npos ? line.size() : close;
        name = line.substr(at + 1, end - at - 1);
        at = close == std::u16string::npos ? end : close + 1;
        return name;
    }
    while (at < line.size() && !isBlank(line[at]))
        name += line[at++];
    return name;
}

// One argument starting at `at` (not at a blank); `at` moves past it.
std::u16string takeArgument(const std::u16string& line, size_t& at)
{
    std::u16string argument;
    bool quoted = false;
    while (at < line.size()) {
        const char16_t c = line[at];
        // Blanks end the argument only outside quotes, so "a b"c is the single argument a bc.
        if (!quoted && isBlank(c))
            break;
        if (c == u'\\') {
            size_t backslashes = 0;
            while (at < line.size() && line[at] == u'\\') {
                ++backslashes;
                ++at;
            }
            // A run of backslashes is counted whole, as its meaning depends on what follows it.
            // Three before a quote give one backslash and a literal quote; two give one backslash,
            // and the quote is then handled as a grouping one.
            if (at < line.size() && line[at] == u'"') {
                argument.append(backslashes / 2, u'\\');
                if (backslashes % 2 == 1) {
                    argument += u'"';
                    ++at;
                }
                // An even count leaves the quote to group below.
            } else {
                argument.append(backslashes, u'\\');
            }
            continue;
        }
        if (c == u'"') {
            // Must come before the toggle below: "a""b" gives a"b, and the group stays open after
            // the doubled quote.
            if (quoted && at + 1 < line.size() && line[at + 1] == u'"') {
                argument += u'"';
                at += 2;
                continue;
            }
            quoted = !quoted;
            ++at;
            continue;
        }
        argument += c;
        ++at;
    }
    return argument;
}

}

std::u16string programNameOf(const std::u16string& commandLine)
{
    size_t at = skipBlanks(commandLine, 0);
    return takeProgramName(commandLine, at);
}

std::vector<std::u16string> splitCommandLine(const std::u16string& commandLine)
{
    std::vector<std::u16string> arguments;
    size_t at = skipBlanks(commandLine, 0);
    if (at == commandLine.size())
        return arguments;
    arguments.push_back(takeProgramName(commandLine, at));
    // Each argument starts at a non-blank, so takeArgument consumes at least one character and the
    // loop ends. An argument of just "" is kept as an empty text.
    for (at = skipBlanks(commandLine, at); at < commandLine.size(); at = skipBlanks(commandLine, at))
        arguments.push_back(takeArgument(commandLine, at));
    return arguments;
}

}
