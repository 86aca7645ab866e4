/*
 * Starts real shell scripts through the process factory and checks exit codes, argument splitting,
 * path handling and the error raised for each kind of failure. The fixture writes scripts into a
 * folder with a blank in its name, turns native paths into URIs through the real system service,
 * and hands those to the factory. Tests then wait on the native process handle before they read
 * the exit code, since a running child reports -1. The last test takes the same route through a
 * process manager.
 */
#include "korvo/windows/ProcessImpl.h"

#include "korvo/Cast.h"
#include "korvo/Errors.h"
#include "korvo/ProcessManager.h"
#include "korvo/corewin32/Win32Error.h"
#include "korvo/windows/ProcessFactory.h"
#include "korvo/windows/System.h"
#include "support/ErrorText.h"
#include "support/FileText.h"
#include "support/ScopedMutexFactory.h"
#include "support/StringText.h"
#include "support/TemporaryFolder.h"
#include "support/TestSystem.h"
#include "winapi/kernel32.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using korvo::adopt;
using korvo::IProcess;
using korvo::IURI;
using korvo::P;
using korvo::String;
using korvo::win32::CProcessFactory;
using korvo::win32::IWin32Process;
using testsupport::errorText;
using testsupport::fromUtf8;
using testsupport::readText;
using testsupport::splitAtNul;
using testsupport::utf8;
using testsupport::writeFile;

namespace {

// A bound for waits on children that end at once; only a broken child
// reaches it.
constexpr DWORD generousWait = 30000;

// Casts to the Win32 interface because the wait needs the native handle. A failed ASSERT returns
// from this helper only, so the calling test still runs its own checks afterwards.
void waitForEnd(IProcess* process)
{
    auto* win32Process = korvo::cast<IWin32Process>(process);
    ASSERT_NE(win32Process, nullptr);
    ASSERT_EQ(WaitForSingleObject(win32Process->getProcessHandle(), generousWait), WAIT_OBJECT_0);
}

// A real system service (for its path conversion), a folder "with blank"
// for the children's scripts and the factory under test.
class Process : public testing::Test {
protected:
    // The member initializer only computes the path; the folder must exist on disk before a test
    // writes a script into it.
    void SetUp() override { std::filesystem::create_directory(m_blankFolder); }

    std::string file(const std::string& name) const { return (m_blankFolder / name).string(); }
    P<IURI> uriOf(const std::string& nativePath) const { return m_system->nativePathToURI(fromUtf8(nativePath)); }

    // A script that writes its arguments, NUL-separated, to "args" in its
    // current folder.
    P<IURI> argumentWriter()
    {
        const std::string script = file("write args");
        // The shell sees '%s\0', so printf ends each argument with a NUL and blanks inside an
        // argument stay distinguishable from the gaps between arguments. The name "args" is
        // relative, so the caller must pass the folder to start in.
        writeFile(script, "#!/bin/sh\nprintf '%s\\0' \"$@\" > args\n", true);
        return uriOf(script);
    }

    testsupport::ScopedMutexFactory m_mutexFactory;
    P<korvo::ISystem> m_system = adopt<korvo::ISystem>(new korvo::win32::CSystem);
    // Built from m_system, so it has to be declared after it; in the same way m_blankFolder needs
    // m_folder first.
    testsupport::ScopedGlobalSystem m_globalSystem{m_system};
    testsupport::TemporaryFolder m_folder;
    std::filesystem::path m_blankFolder = m_folder.path() / "with blank";
    P<CProcessFactory> m_factory = adopt(new CProcessFactory);
};

}

TEST_F(Process, runsAProgramWhosePathHasABlankAndKeepsItsExitCode)
{
    const std::string script = file("exit three");
    writeFile(script, "#!/bin/sh\nexit 3\n", true);
    P<IProcess> process = m_factory->startProcess(uriOf(script).get(), String());
    waitForEnd(process.get());
    EXPECT_TRUE(process->hasEnded());
    EXPECT_EQ(process->getExitCode(), 3);
}

TEST_F(Process, aRunningProcessHasNoExitCodeYet)
{
    const std::string script = file("waiter");
    // The script looks for "stop" relative to its current folder, which is why this test passes
    // m_blankFolder as the start folder.
    const std::string stopFile = file("stop");
    // Bounded, so a failed test leaves no child behind for long.
    writeFile(script,
              "#!/bin/sh\ni=0\nwhile [ ! -e stop ] && [ $i -lt 3000 ]; do sleep 0.01; i=$((i+1)); done\nexit 5\n",
              true);
    P<IProcess> process =
        m_factory->startProcess(uriOf(script).get(), String(), P<IURI>(uriOf(m_blankFolder.string())));
    // These two checks rely on the script still looping: it cannot leave before "stop" exists or
    // 3000 rounds of at least 0.01 s, about 30 s, have passed.
    EXPECT_FALSE(process->hasEnded());
    EXPECT_EQ(process->getExitCode(), -1);
    // The script tests only for existence, so an empty file is enough to end the loop and lead to
    // exit code 5.
    writeFile(stopFile, "", false);
    waitForEnd(process.get());
    EXPECT_TRUE(process->hasEnded());
    EXPECT_EQ(process->getExitCode(), 5);
}

TEST_F(Process, appendsTheArgumentsAfterOneBlankAsGiven)
{
    P<IURI> writer = argumentWriter();
    const P<IURI> folder = uriOf(m_blankFolder.string());
    struct SCase {
        String arguments;
        std::vector<std::string> expected;
    };
    const SCase cases[] = {
        {String(), {""}}, // printf writes one empty text for no arguments
        {String::emptyUTF8(), {""}},
        {fromUtf8("one \"two three\" four\\\"five"), {"one", "two three", "four\"five"}},
        {fromUtf8("$HOME;id `id` \"a\\\\\" b"), {"$HOME;id", "`id`", "a\\", "b"}},
    };
    for (const SCase& testCase : cases) {
        SCOPED_TRACE(testCase.arguments.isNull() ? std::string("(null)") : utf8(testCase.arguments));
        // Without this, a child that wrote nothing could pass on the previous case's output; the
        // first two cases even expect the same result. Removing a file that is not there is no
        // error.
        std::filesystem::remove(m_blankFolder / "args");
        P<IProcess> process = m_factory->startProcess(writer.get(), testCase.arguments, folder);
        waitForEnd(process.get());
        EXPECT_EQ(process->getExitCode(), 0);
        EXPECT_EQ(splitAtNul(readText(file("args"))), testCase.expected);
    }
}

TEST_F(Process, aRelativeURIIsSearchedAlongThePath)
{
    P<IURI> shell = korvo::makeURI(String("sh"));
    // The quotes keep "exit 6" together as the one command for -c. Split in two, sh would run a
    // bare exit with 6 as its $0 and end with 0.
    P<IProcess> process = m_factory->startProcess(shell.get(), String("-c \"exit 6\""));
    waitForEnd(process.get());
    EXPECT_EQ(process->getExitCode(), 6);
}

TEST_F(Process, aMissingExecutableIsNotFound)
{
    // A missing file in an existing folder and a missing folder must give the same error type and
    // text.
    for (const std::string& missing : {file("missing program"), file("no folder/program")}) {
        SCOPED_TRACE(missing);
        EXPECT_EQ(errorText<korvo::CFileNotFoundError>(
                      [&] { m_factory->startProcess(uriOf(missing).get(), String("x")); }),
                  "The file was not found.");
    }
}

TEST_F(Process, otherFailuresNameTheFileAndTheSystemMessage)
{
    const std::string plain = file("not runnable");
    // Written without the runnable flag the other scripts get, so the file is found but starting
    // it is denied; that ends in the general error with path and system text, not in the not-found
    // error.
    writeFile(plain, "#!/bin/sh\nexit 0\n", false);
    EXPECT_EQ(errorText<korvo::CError>([&] { m_factory->startProcess(uriOf(plain).get(), String()); }),
              "Error executing file '" + plain + "': '" + utf8(korvo::win32::getWin32ErrorText(ERROR_ACCESS_DENIED))
                  + "'.");
}

TEST_F(Process, aQuoteInThePathCannotStartAnotherProgram)
{
    // Unquoted at the first quote, this path would start "<folder>/a" with
    // the rest as arguments.
    const std::string decoy = file("a");
    const std::string marker = file("decoy ran");
    writeFile(decoy, "#!/bin/sh\ntouch '" + marker + "'\n", true);
    // This file exists and is runnable, so the refusal below can only come from the quote in its
    // name.
    const std::string quoted = file("a\" b");
    writeFile(quoted, "#!/bin/sh\nexit 0\n", true);
    const std::string text =
        errorText<korvo::CError>([&] { m_factory->startProcess(uriOf(quoted).get(), String()); });
    EXPECT_EQ(text,
              "Error executing file '" + quoted + "': '" + utf8(korvo::win32::getWin32ErrorText(ERROR_INVALID_NAME))
                  + "'.");
    EXPECT_FALSE(std::filesystem::exists(marker));
}

TEST_F(Process, aNulInTheArgumentsIsRefused)
{
    P<IURI> writer = argumentWriter();
    // Built with an explicit count of 3, because a terminated string would end at the NUL and
    // leave just "a".
    const char16_t withNul[] = {u'a', 0, u'b'};
    EXPECT_THROW(m_factory->startProcess(writer.get(), String::fromWideCount(withNul, 3)), korvo::CInvalidArgError);
}

TEST_F(Process, otherSchemesAreNotServed)
{
    P<IURI> uri = korvo::createURI(String("registry://HKEY_CURRENT_USER/Software/x"));
    // For a scheme it does not serve, the try variant returns null, whereas startProcess turns the
    // same case into an exception.
    EXPECT_TRUE(m_factory->tryStartProcess(uri.get(), String()).isNull());
    EXPECT_THROW(m_factory->startProcess(uri.get(), String()), korvo::CURITypeNotSupportedError);
}

TEST_F(Process, theProcessManagerStartsThroughTheFactory)
{
    P<korvo::CProcessManager> manager = adopt(new korvo::CProcessManager);
    // The manager has no factory of its own registered here, so the script's 9 shows that the call
    // was passed on to m_factory.
    manager->addProcessFactory(m_factory.get());
    const std::string script = file("exit nine");
    writeFile(script, "#!/bin/sh\nexit 9\n", true);
    P<IProcess> process = manager->startProcess(uriOf(script).get(), String());
    waitForEnd(process.get());
    EXPECT_EQ(process->getExitCode(), 9);
    manager->removeProcessFactory(m_factory.get());
}
