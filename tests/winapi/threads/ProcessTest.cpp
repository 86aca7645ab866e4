/*
 * Checks CreateProcessW with real children: how the command line is split, how the program is
 * found, which folder and descriptors the child gets, and how its exit code comes back. The
 * fixture copies the shell into a folder with a blank in its name, so every path there needs
 * quoting. start makes the call, run adds the wait and answers the exit code, and startFailure
 * answers the error of a start that must fail. Children report through their exit code or by
 * writing a file that the test reads once they have ended.
 */
#include "support/FileText.h"
#include "support/TemporaryFolder.h"
#include "winapi/kernel32.h"

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using testsupport::readText;
using testsupport::splitAtNul;
using testsupport::TemporaryFolder;
using testsupport::utf16;
using testsupport::writeFile;

namespace {

// A bound for waits on children that end at once; only a broken child
// reaches it.
constexpr DWORD generousWait = 30000;

// The folder "with blank" inside a temporary folder, holding a copy of the
// shell and the scripts of a test.
class ProcessFunctions : public testing::Test {
protected:
    void SetUp() override
    {
        // Must come first, since copy_file creates no folders.
        std::filesystem::create_directory(m_blankFolder);
        // copy_file keeps the permissions, so the copy can be run.
        std::filesystem::copy_file("/bin/sh", shell());
    }

    std::string file(const std::string& name) const { return (m_blankFolder / name).string(); }
    std::string shell() const { return file("child sh"); }

    // Starts the command line; the handles go to `information`.
    BOOL start(const std::u16string& commandLine, PROCESS_INFORMATION& information,
               LPCWSTR applicationName = nullptr, LPCWSTR currentDirectory = nullptr, BOOL inherit = FALSE)
    {
        // CreateProcessW takes a writable command line, so it gets a copy and the caller's text
        // stays as it is.
        std::u16string buffer = commandLine;
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        // Cleared first, so a failed start cannot leave handles of an earlier one.
        information = {};
        return CreateProcessW(applicationName, buffer.data(), nullptr, nullptr, inherit, 0, nullptr,
                              currentDirectory, &startup, &information);
    }

    // Runs the command line to its end; its exit code, or a failure.
    DWORD run(const std::u16string& commandLine, LPCWSTR applicationName = nullptr,
              LPCWSTR currentDirectory = nullptr, BOOL inherit = FALSE)
    {
        PROCESS_INFORMATION information;
        if (!start(commandLine, information, applicationName, currentDirectory, inherit)) {
            ADD_FAILURE() << "CreateProcessW failed with " << GetLastError();
            // No test expects this code, so a failed start also fails the caller's comparison.
            return 0xFFFFFFFF;
        }
        EXPECT_EQ(WaitForSingleObject(information.hProcess, generousWait), WAIT_OBJECT_0);
        DWORD exitCode = 0;
        EXPECT_TRUE(GetExitCodeProcess(information.hProcess, &exitCode));
        // Process and thread have a handle each, and both have to be closed.
        CloseHandle(information.hThread);
        CloseHandle(information.hProcess);
        return exitCode;
    }

    // The failure code of a start that must fail.
    DWORD startFailure(const std::u16string& commandLine, LPCWSTR applicationName = nullptr,
                       LPCWSTR currentDirectory = nullptr)
    {
        PROCESS_INFORMATION information;
        // The code answered at the end must come from this start and not from an earlier call.
        SetLastError(0);
        const BOOL started = start(commandLine, information, applicationName, currentDirectory);
        EXPECT_FALSE(started);
        if (started) {
            // A child started against expectation is waited for, so that it does not run on in a
            // folder being removed.
            WaitForSingleObject(information.hProcess, generousWait);
            CloseHandle(information.hThread);
            CloseHandle(information.hProcess);
        }
        return GetLastError();
    }

    // The quotes keep a path with blanks together as one argument.
    static std::u16string quoted(const std::string& path) { return u"\"" + utf16(path) + u"\""; }

    // Declared before m_blankFolder, whose initial value is built from it.
    TemporaryFolder m_folder;
    std::filesystem::path m_blankFolder = m_folder.path() / "with blank";
};

}

TEST_F(ProcessFunctions, runsAProgramWhosePathHasABlankAndKeepsItsExitCode)
{
    const std::string script = file("exit three");
    writeFile(script, "#!/bin/sh\nexit 3\n", true);

    PROCESS_INFORMATION information;
    // The path is a single quoted token; split at its blanks it would name a program that does not
    // exist.
    ASSERT_TRUE(start(quoted(script), information));
    EXPECT_NE(information.dwProcessId, 0u);
    EXPECT_EQ(WaitForSingleObject(information.hProcess, generousWait), WAIT_OBJECT_0);
    DWORD exitCode = 0;
    ASSERT_TRUE(GetExitCodeProcess(information.hProcess, &exitCode));
    EXPECT_EQ(exitCode, 3u);
    // The thread handle ends with the process.
    EXPECT_EQ(WaitForSingleObject(information.hThread, 0), WAIT_OBJECT_0);
    ASSERT_TRUE(GetExitCodeThread(information.hThread, &exitCode));
    EXPECT_EQ(exitCode, 3u);
    // Reaped by the layer: no zombie is left for anyone to collect.
    int status = 0;
    EXPECT_EQ(::waitpid(static_cast<pid_t>(information.dwProcessId), &status, WNOHANG), -1);
    EXPECT_EQ(errno, ECHILD);
    EXPECT_TRUE(CloseHandle(information.hThread));
    EXPECT_TRUE(CloseHandle(information.hProcess));
    // Both handles are closed by now, so asking again must fail, although the exit code was known
    // before.
    EXPECT_FALSE(GetExitCodeProcess(information.hProcess, &exitCode));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
}

TEST_F(ProcessFunctions, isStillActiveUntilItEnds)
{
    const std::string script = file("waiter");
    const std::string stopFile = file("stop");
    // Bounded, so a failed test leaves no child behind for long.
    writeFile(script,
              "#!/bin/sh\ni=0\nwhile [ ! -e \"$1\" ] && [ $i -lt 3000 ]; do sleep 0.01; i=$((i+1)); done\nexit 5\n",
              true);

    PROCESS_INFORMATION information;
    // The stop file's path reaches the script as $1. The script looks for it up to 3000 times with
    // 0.01 s between looks, so it gives up after about 30 seconds.
    ASSERT_TRUE(start(quoted(script) + u" " + quoted(stopFile), information));
    DWORD exitCode = 0;
    ASSERT_TRUE(GetExitCodeProcess(information.hProcess, &exitCode));
    // The child cannot end before the stop file exists, so these two checks do not depend on
    // timing.
    EXPECT_EQ(exitCode, STILL_ACTIVE);
    EXPECT_EQ(WaitForSingleObject(information.hProcess, 0), WAIT_TIMEOUT);

    // The file's existence is the signal; its content is not read.
    writeFile(stopFile, "", false);
    EXPECT_EQ(WaitForSingleObject(information.hProcess, generousWait), WAIT_OBJECT_0);
    ASSERT_TRUE(GetExitCodeProcess(information.hProcess, &exitCode));
    EXPECT_EQ(exitCode, 5u);
    CloseHandle(information.hThread);
    CloseHandle(information.hProcess);
}

TEST_F(ProcessFunctions, passesTheArgumentsByTheCommandLineRules)
{
    // The child writes its own argument array, NUL-separated.
    const std::string script = file("write argv");
    // $$ is the id of the shell that runs the script, not of cat, so the file shows what
    // CreateProcessW passed. The script is handed to the shell as an argument and needs no execute
    // permission.
    writeFile(script, "cat /proc/$$/cmdline > \"$1\"\n", false);
    const std::string output = file("argv out");

    struct SCase {
        std::u16string arguments;
        std::vector<std::string> expected;
    };
    // Backslashes are special only in front of a quote. Three of them and a quote give one
    // backslash and a literal quote; four give two backslashes, and the quote then opens a quoted
    // part. Inside quotes, a doubled quote gives one literal quote and the quoted part goes on, so
    // a"b"" c d is the single argument ab" c d.
    const SCase cases[] = {
        {u"", {}},
        {u"a  b\tc", {"a", "b", "c"}},
        {u"\"abc\" d e", {"abc", "d", "e"}},
        {u"a\\\\\\b d\"e f\"g h", {"a\\\\\\b", "de fg", "h"}},
        {u"a\\\\\\\"b c d", {"a\\\"b", "c", "d"}},
        {u"a\\\\\\\\\"b c\" d e", {"a\\\\b c", "d", "e"}},
        {u"a\"b\"\" c d", {"ab\" c d"}},
        {u"\"\" x", {"", "x"}},
        {u"\"open quote runs to the end", {"open quote runs to the end"}},
        {u"trailing\\", {"trailing\\"}},
        // Nothing is a shell: these reach the child as plain text.
        {u";touch pwned $HOME `id` |& >x", {";touch", "pwned", "$HOME", "`id`", "|&", ">x"}},
        {u"caf\u00e9 \U0001F600", {"caf\xc3\xa9", "\xf0\x9f\x98\x80"}},
        // A file name's bytes that are no UTF-8 (Latin-1), in their wide form.
        {u"\"\xDCC4rger/caf\xDCE9.bmp\"", {"\xC4rger/caf\xE9.bmp"}},
    };
    for (const SCase& testCase : cases) {
        // Narrowing may spoil characters outside ASCII, but this text is only shown when a case
        // fails.
        SCOPED_TRACE(testing::PrintToString(std::string(testCase.arguments.begin(), testCase.arguments.end())));
        // Removed each time, so the output of the previous case cannot pass for this one.
        std::filesystem::remove(output);
        const std::u16string line =
            quoted(shell()) + u" " + quoted(script) + u" " + quoted(output) + u" " + testCase.arguments;
        EXPECT_EQ(run(line), 0u);
        // The child's array starts with the shell, the script and the output path; the arguments
        // of the case follow.
        std::vector<std::string> expected = {shell(), script, output};
        expected.insert(expected.end(), testCase.expected.begin(), testCase.expected.end());
        EXPECT_EQ(splitAtNul(readText(output)), expected);
    }
    EXPECT_FALSE(std::filesystem::exists(m_blankFolder / "pwned"));
    EXPECT_FALSE(std::filesystem::exists(m_blankFolder / "x"));
}

TEST_F(ProcessFunctions, takesTheProgramFromTheApplicationNameAndKeepsTheFirstToken)
{
    const std::string script = file("write argv");
    writeFile(script, "cat /proc/$$/cmdline > \"$1\"\n", false);
    const std::string output = file("argv out");
    const std::u16string program = utf16(shell());
    // The application name picks the program, so the first token may be any text. It still becomes
    // argument zero, blank and all, and is not dropped or replaced by the program's path.
    EXPECT_EQ(run(u"\"any name\" " + quoted(script) + u" " + quoted(output), program.c_str()), 0u);
    EXPECT_EQ(splitAtNul(readText(output)), (std::vector<std::string>{"any name", script, output}));

    // Without a command line the application name is the only argument.
    PROCESS_INFORMATION information{};
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    const std::string exitScript = file("exit four");
    writeFile(exitScript, "#!/bin/sh\nexit 4\n", true);
    const std::u16string exitProgram = utf16(exitScript);
    // With a null command line the program is known only from the application name, and the
    // script's code 4 proves that it ran.
    ASSERT_TRUE(CreateProcessW(exitProgram.c_str(), nullptr, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                               &information));
    EXPECT_EQ(WaitForSingleObject(information.hProcess, generousWait), WAIT_OBJECT_0);
    DWORD exitCode = 0;
    EXPECT_TRUE(GetExitCodeProcess(information.hProcess, &exitCode));
    EXPECT_EQ(exitCode, 4u);
    CloseHandle(information.hThread);
    CloseHandle(information.hProcess);
}

TEST_F(ProcessFunctions, searchesABareNameAlongThePath)
{
    // "sh" has no folder and is looked up on the PATH. The quoted part arrives as one argument, so
    // the shell runs "exit 7" as a whole.
    EXPECT_EQ(run(u"sh -c \"exit 7\""), 7u);
}

TEST_F(ProcessFunctions, startsInTheGivenFolder)
{
    const std::string output = file("folder out");
    const std::u16string folder = utf16(m_folder.path().string());
    // Two layers of quotes: the double ones are used up when the command line is split, the single
    // ones reach the shell and hold the output path together at its blanks.
    EXPECT_EQ(run(quoted(shell()) + u" -c \"pwd > '" + utf16(output) + u"'\"", nullptr, folder.c_str()), 0u);
    // pwd ends its line with a newline, hence the one added here.
    EXPECT_EQ(readText(output), m_folder.path().string() + "\n");

    const std::u16string missing = utf16(file("no such folder"));
    // The program itself is fine, so the code must speak of the folder. A path to a file, tried
    // next, gives the same error as a path to nothing.
    EXPECT_EQ(startFailure(quoted(shell()), nullptr, missing.c_str()), ERROR_DIRECTORY);
    const std::u16string notAFolder = utf16(shell());
    EXPECT_EQ(startFailure(quoted(shell()), nullptr, notAFolder.c_str()), ERROR_DIRECTORY);
}

TEST_F(ProcessFunctions, findsARelativeProgramFromItsOwnFolderNotTheChildsOne)
{
    const std::string script = file("exit six");
    writeFile(script, "#!/bin/sh\nexit 6\n", true);
    const auto previous = std::filesystem::current_path();
    // The relative path is valid from here, whereas the child is told to start elsewhere. A start
    // that changed folder first and then looked for the program would search in the wrong place.
    std::filesystem::current_path(m_folder.path());
    const std::u16string elsewhere = utf16(std::filesystem::temp_directory_path().string());
    const std::u16string relative = u"with blank/exit six";
    const DWORD byCommandLine = run(u"\"" + relative + u"\"", nullptr, elsewhere.c_str());
    // "x" is only argument zero here; the program comes from the relative application name.
    const DWORD byApplicationName = run(u"x", relative.c_str(), elsewhere.c_str());
    // The current folder belongs to the whole process, so it is put back before the results are
    // checked.
    std::filesystem::current_path(previous);
    EXPECT_EQ(byCommandLine, 6u);
    EXPECT_EQ(byApplicationName, 6u);
}

TEST_F(ProcessFunctions, passesNoDescriptorsBeyondTheStandardOnesUnlessAsked)
{
    const int descriptor = ::open("/dev/null", O_RDONLY); // inheritable on purpose
    // 0, 1 and 2 are the standard descriptors and are passed on in any case, so a lower number
    // would prove nothing.
    ASSERT_GE(descriptor, 3);
    const std::string output = file("descriptor out");
    // The child looks for the parent's descriptor number in its own list under /proc. $$ is
    // expanded by the child shell, not by the test.
    const std::u16string line = quoted(shell()) + u" -c \"if [ -e /proc/$$/fd/" + utf16(std::to_string(descriptor))
        + u" ]; then echo open; else echo closed; fi > '" + utf16(output) + u"'\"";
    EXPECT_EQ(run(line), 0u);
    EXPECT_EQ(readText(output), "closed\n");
    // The same line again with only the inherit flag changed; ">" empties the file first, so
    // "open" comes from this run.
    EXPECT_EQ(run(line, nullptr, nullptr, TRUE), 0u);
    EXPECT_EQ(readText(output), "open\n");
    ::close(descriptor);
}

TEST_F(ProcessFunctions, reportsProgramsThatCannotRun)
{
    // If just the last part of the path is absent the file is not found; if a folder before it is
    // absent the path is not found. A bare name that the PATH does not hold counts as a file.
    EXPECT_EQ(startFailure(quoted(file("missing program"))), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(startFailure(quoted(file("missing folder/program"))), ERROR_PATH_NOT_FOUND);
    EXPECT_EQ(startFailure(u"no-such-program-anywhere-on-the-path x"), ERROR_FILE_NOT_FOUND);

    // No execute permission (refused to root as well).
    const std::string plain = file("not runnable");
    writeFile(plain, "#!/bin/sh\nexit 0\n", false);
    // The script would run if it were executable, so the permission alone decides here.
    EXPECT_EQ(startFailure(quoted(plain)), ERROR_ACCESS_DENIED);

    // A runnable file that is no program is not handed to a shell.
    const std::string marker = file("ran");
    const std::string noInterpreter = file("no interpreter");
    // Executable but without a "#!" line, so the kernel rejects it. Some exec functions then pass
    // such a file to the shell, which would create the marker.
    writeFile(noInterpreter, "touch '" + marker + "'\n", true);
    EXPECT_EQ(startFailure(quoted(noInterpreter)), ERROR_BAD_EXE_FORMAT);
    EXPECT_FALSE(std::filesystem::exists(marker));
}

TEST_F(ProcessFunctions, refusesWhatItDoesNotSupport)
{
    // Writable, as CreateProcessW demands, and a line that could be started, so each refusal below
    // is due to the one argument that differs.
    std::u16string line = quoted(shell());
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION information{};
    SetLastError(0);
    // With neither an application name nor a command line there is nothing to start.
    EXPECT_FALSE(
        CreateProcessW(nullptr, nullptr, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &information));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    EXPECT_FALSE(CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, CREATE_SUSPENDED, nullptr, nullptr,
                                &startup, &information));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    // An environment block ends with two zeros: the one written here and the one the literal adds.
    char16_t environment[] = u"A=1\0";
    EXPECT_FALSE(CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, environment, nullptr, &startup,
                                &information));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    // Without a place for the handles the caller could neither wait for the child nor close them.
    EXPECT_FALSE(
        CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, nullptr));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    // The refused calls that were given this structure left its process handle null.
    EXPECT_EQ(information.hProcess, nullptr);
}
