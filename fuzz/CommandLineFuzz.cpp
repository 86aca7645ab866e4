// Windows command lines from bytes, one unit per byte. The input is split
// as a command line and, cut at its line breaks, taken as an argument array.
// Each argument array that the rules can write is quoted into a line as a
// caller would (the program name in double quotes, arguments with their
// quotes and the backslashes before them escaped) and must split back into
// the same array; the program name of a line is the first entry of its split.
#include "FuzzCheck.h"
#include "winapi/threads/CommandLine.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace {

using Arguments = std::vector<std::u16string>;

bool hasBlank(const std::u16string& text)
{
    return text.find_first_of(u" \t") != std::u16string::npos;
}

// The program name is read up to the next quote when it starts with one,
// else up to the first blank: a name with a quote can be written only bare,
// which needs no blank in it and no quote in front.
std::optional<std::u16string> quotedProgramName(const std::u16string& name)
{
    if (name.find(u'"') == std::u16string::npos)
        return u"\"" + name + u"\"";
    if (!hasBlank(name) && name[0] != u'"')
        return name;
    return std::nullopt;
}

// Bare when nothing in it needs quotes; else quoted, with each quote and the
// backslashes before it, and the backslashes before the closing quote,
// doubled up as the splitting rules undo them.
std::u16string quotedArgument(const std::u16string& argument)
{
    if (!argument.empty() && !hasBlank(argument) && argument.find(u'"') == std::u16string::npos)
        return argument;
    std::u16string out = u"\"";
    size_t backslashes = 0;
    for (const char16_t unit : argument) {
        if (unit == u'\\') {
            ++backslashes;
            continue;
        }
        if (unit == u'"') {
            out.append(backslashes * 2 + 1, u'\\');
            out += u'"';
        } else {
            out.append(backslashes, u'\\');
            out += unit;
        }
        backslashes = 0;
    }
    out.append(backslashes * 2, u'\\');
    out += u'"';
    return out;
}

std::optional<std::u16string> commandLineOf(const Arguments& arguments)
{
    std::optional<std::u16string> line = quotedProgramName(arguments.front());
    if (!line)
        return std::nullopt;
    for (size_t i = 1; i < arguments.size(); ++i)
        *line += u" " + quotedArgument(arguments[i]);
    return line;
}

void checkSplit(const std::u16string& line)
{
    const Arguments arguments = winapi::splitCommandLine(line);
    const std::u16string programName = winapi::programNameOf(line);
    if (arguments.empty()) {
        FUZZ_CHECK(line.find_first_not_of(u" \t") == std::u16string::npos);
        FUZZ_CHECK(programName.empty());
        return;
    }
    FUZZ_CHECK(programName == arguments.front());
}

// Quoting and splitting again gives the array back, where it can be written.
void checkRoundTrip(const Arguments& arguments, bool mustBeWritable)
{
    const std::optional<std::u16string> line = commandLineOf(arguments);
    FUZZ_CHECK(line.has_value() || !mustBeWritable);
    if (!line)
        return;
    checkSplit(*line);
    FUZZ_CHECK(winapi::splitCommandLine(*line) == arguments);
}

}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::u16string input(data, data + size);
    checkSplit(input);
    // A split line can always be written again.
    const Arguments split = winapi::splitCommandLine(input);
    if (!split.empty())
        checkRoundTrip(split, true);

    Arguments cut(1);
    for (const char16_t unit : input) {
        if (unit == u'\n')
            cut.emplace_back();
        else
            cut.back() += unit;
    }
    checkRoundTrip(cut, false);
    return 0;
}
