/*
 * Checks how CProcessManager passes a request to start a process along its registered factories,
 * and how the free function startProcess reaches it through IProcessManager::global. The test
 * factories record each request before they answer with a process, null or an error, so the list
 * shows who was asked, in what order and with what. Each process carries the letter of the factory
 * that made it. A count of live objects, checked after each test, shows whether processes,
 * factories and registrations were let go.
 */
#include "korvo/ProcessManager.h"
#include "LiveObjectCounter.h"
#include "korvo/Errors.h"
#include "korvo/uri/UriTestSupport.h"

#include "support/ScopedMutexFactory.h"
#include "support/StringText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace korvo;
using korvotest::CCounted;
using testsupport::utf8;

namespace {

// The process answers are fixed and play no part in the tests; origin is what tells which factory
// won.
class CTestProcess : public CCounted, public IProcess {
public:
    explicit CTestProcess(char name) : origin(name) {}

    bool hasEnded() override { return false; }
    int32_t getExitCode() override { return -1; }

    const char origin;
};

// What a factory was handed.
struct SRequest {
    char factory;
    std::string executable;
    std::string arguments;
    // Kept apart because a null String and an empty one both leave "" in arguments, and the
    // manager has to pass on the difference.
    bool argumentsNull;
    std::string workingFolder;
    // Notes whether a reserved object was handed over, not which one.
    bool hasReserved;
};

// Serves the URIs of one scheme (any scheme when null) and records each
// request.
class CTestProcessFactory : public CCounted, public IProcessFactory {
public:
    CTestProcessFactory(char name, const char* scheme, std::vector<SRequest>& requests)
        : m_name(name)
        , m_scheme(scheme)
        , m_requests(requests)
    {
    }

    P<IProcess> tryStartProcess(const IURI* executable, const String& arguments, const OptionalFolder& workingFolder,
                                const OptionalReserved& reserved) override
    {
        // Recorded before any answer, so a factory that declines or throws still counts as asked.
        // "<unset>" marks a missing folder, which an empty text could not do clearly.
        m_requests.push_back({m_name, utf8(executable->toString()), arguments.isNull() ? "" : utf8(arguments),
                              arguments.isNull(), workingFolder ? utf8((*workingFolder)->toString()) : "<unset>",
                              reserved.has_value()});
        if (throws)
            throw CError("factory failed");
        // Null means that this factory does not serve the URI, and the manager goes on to the
        // next.
        if (m_scheme && !executable->hasScheme(m_scheme))
            return nullptr;
        return adopt<IProcess>(new CTestProcess(m_name));
    }

    // The manager asks the try form only.
    P<IProcess> startProcess(const IURI*, const String&, const OptionalFolder&, const OptionalReserved&) override
    {
        ADD_FAILURE() << "startProcess of a factory called";
        return nullptr;
    }

    bool throws = false;

private:
    char m_name;
    // The pointer is kept, not the text, so the scheme must outlive the factory; the tests pass
    // literals.
    const char* m_scheme;
    std::vector<SRequest>& m_requests;
};

class ProcessManager : public uritest::CharTablesFixture {
protected:
    void SetUp() override
    {
        CharTablesFixture::SetUp();
        // The count is static and shared by all tests, so each starts it from zero.
        CCounted::alive = 0;
    }
    void TearDown() override
    {
        // Every holder must let go before the count is read: the global pointer, the fixture's
        // factory list and the manager. A reference kept anywhere else shows up as a count above
        // zero.
        IProcessManager::global = nullptr;
        m_factories.clear();
        m_manager = nullptr;
        EXPECT_EQ(CCounted::alive, 0);
        CharTablesFixture::TearDown();
    }

    // The fixture holds a reference of its own, so the returned pointer stays valid until
    // TearDown, even after the manager has removed the factory.
    CTestProcessFactory* addFactory(char name, const char* scheme)
    {
        m_factories.push_back(adopt(new CTestProcessFactory(name, scheme, m_requests)));
        m_manager->addProcessFactory(m_factories.back().get());
        return m_factories.back().get();
    }

    // One letter for each request, so "AB" reads as A asked first, then B.
    std::string askedFactories() const
    {
        std::string names;
        for (const SRequest& request : m_requests)
            names += request.factory;
        return names;
    }

    // '-' stands for no process. The cast is to a reference, so a process of a foreign type throws
    // instead of yielding null.
    static char originOf(const P<IProcess>& process)
    {
        return process ? dynamic_cast<CTestProcess&>(*process).origin : '-';
    }

    // Declared before the manager, so the mutex factory is in place when the manager is built and
    // is still there when the members are destroyed.
    testsupport::ScopedMutexFactory m_mutexes;
    P<IProcessManager> m_manager = adopt<IProcessManager>(new CProcessManager());
    std::vector<P<CTestProcessFactory>> m_factories;
    std::vector<SRequest> m_requests;
};

// C serves the same scheme as A but stands behind it, so a file URI never gets that far. A URI
// that nobody serves asks all three and yields null.
TEST_F(ProcessManager, tryStartAsksFactoriesInRegistrationOrderUntilOneStarts)
{
    struct Case {
        const char* uri;
        std::string asked;
        char origin;
    };
    const Case cases[] = {
        {"file:///usr/bin/viewer", "A", 'A'},
        {"shell:/open", "AB", 'B'},
        {"registry:/HKEY_CURRENT_USER", "ABC", '-'},
    };
    addFactory('A', "file");
    addFactory('B', "shell");
    addFactory('C', "file");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.uri);
        m_requests.clear();
        const P<IURI> uri = createURI(String(c.uri));
        EXPECT_EQ(originOf(m_manager->tryStartProcess(uri.get(), String())), c.origin);
        EXPECT_EQ(askedFactories(), c.asked);
    }
}

// A declines each URI here and B takes any, so three calls make six requests. B's must equal A's,
// which shows that a refusal uses nothing up.
TEST_F(ProcessManager, passesTheArgumentsOnUnchanged)
{
    addFactory('A', "shell");
    addFactory('B', nullptr);
    const P<IURI> executable = createURI(String("file:///usr/bin/my%20viewer"));
    const P<IURI> folder = createURI(String("file:///home/me/Pictures/"));

    // The three calls cover everything set, null arguments and empty arguments. The middle one
    // goes through startProcess, which must reach the factories in the same way.
    m_manager->tryStartProcess(executable.get(), String("-n a.jpg"), folder, adopt<IBase>(new CCounted()));
    m_manager->startProcess(executable.get(), String());
    m_manager->tryStartProcess(executable.get(), String(""));
    // Ends the test on a wrong count, since the loops below index the list up to 5.
    ASSERT_EQ(m_requests.size(), 6u);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(m_requests[i].executable, "file:///usr/bin/my%20viewer");
    // Each pair: A, which does not serve the URI, then B with the same arguments.
    const SRequest expected[] = {
        {'A', "", "-n a.jpg", false, "file:///home/me/Pictures/", true},
        {'B', "", "-n a.jpg", false, "file:///home/me/Pictures/", true},
        {'A', "", "", true, "<unset>", false},
        {'B', "", "", true, "<unset>", false},
        {'A', "", "", false, "<unset>", false},
        {'B', "", "", false, "<unset>", false},
    };
    // The executable is blank in the table because the loop above has already compared it.
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(m_requests[i].factory, expected[i].factory);
        EXPECT_EQ(m_requests[i].arguments, expected[i].arguments);
        EXPECT_EQ(m_requests[i].argumentsNull, expected[i].argumentsNull);
        EXPECT_EQ(m_requests[i].workingFolder, expected[i].workingFolder);
        EXPECT_EQ(m_requests[i].hasReserved, expected[i].hasReserved);
    }
}

// Runs without a factory, then with one for another scheme. The outcome is the same: the try form
// answers null, while startProcess turns that into an error carrying the URI.
TEST_F(ProcessManager, startOfAnUnservedURIThrowsTypeNotSupported)
{
    const char* text = "registry:/HKEY_CURRENT_USER/Software";
    const P<IURI> uri = createURI(String(text));
    for (const bool withFactory : {false, true}) {
        SCOPED_TRACE(withFactory);
        if (withFactory)
            addFactory('A', "file");
        EXPECT_FALSE(m_manager->tryStartProcess(uri.get(), String()));
        try {
            m_manager->startProcess(uri.get(), String());
            FAIL() << "no error";
        } catch (const CURITypeNotSupportedError& error) {
            EXPECT_EQ(utf8(error.getDescription()),
                      std::string("This type of URI ('") + text + "') is not supported.");
            ASSERT_TRUE(error.getURI());
            EXPECT_EQ(utf8(error.getURI()->toString()), text);
        }
    }
}

TEST_F(ProcessManager, aFactoryRegisteredTwiceIsAskedTwiceUntilRemovedOnce)
{
    CTestProcessFactory* twice = addFactory('A', "shell");
    addFactory('B', "shell");
    m_manager->addProcessFactory(twice);
    const P<CTestProcessFactory> stranger = adopt(new CTestProcessFactory('X', nullptr, m_requests));
    const P<IURI> uri = createURI(String("file:///usr/bin/viewer"));

    // Removing a factory that was never registered is ignored and leaves the other registrations
    // alone.
    m_manager->removeProcessFactory(stranger.get());
    m_manager->tryStartProcess(uri.get(), String());
    // Each registration has its own place in the order, so the factory added again at the end is
    // asked a second time, after B.
    EXPECT_EQ(askedFactories(), "ABA");

    m_requests.clear();
    m_manager->removeProcessFactory(twice);
    m_manager->tryStartProcess(uri.get(), String());
    // One call removes one registration, the earliest: "ABA" becomes "BA", not "AB" or "B".
    EXPECT_EQ(askedFactories(), "BA");

    m_requests.clear();
    m_manager->removeProcessFactory(twice);
    m_manager->tryStartProcess(uri.get(), String());
    EXPECT_EQ(askedFactories(), "B");
}

// The pass stops at B's error, so C is not asked although it would serve the URI. Both forms let
// the error through, so the try form covers only the case that nobody serves the URI.
TEST_F(ProcessManager, aFactorysErrorEndsThePassAndPassesThrough)
{
    addFactory('A', "shell");
    addFactory('B', nullptr)->throws = true;
    addFactory('C', nullptr);
    const P<IURI> uri = createURI(String("file:///usr/bin/viewer"));
    for (const bool must : {false, true}) {
        SCOPED_TRACE(must);
        m_requests.clear();
        try {
            if (must)
                m_manager->startProcess(uri.get(), String());
            else
                m_manager->tryStartProcess(uri.get(), String());
            FAIL() << "no error";
        } catch (const CURITypeNotSupportedError&) {
            FAIL() << "the factory's error was replaced";
        } catch (const CError& error) {
            EXPECT_EQ(utf8(error.getDescription()), "factory failed");
        }
        EXPECT_EQ(askedFactories(), "AB");
    }
}

TEST_F(ProcessManager, holdsEachRegistrationUntilRemovedOrGone)
{
    CTestProcessFactory* removed = nullptr;
    {
        const P<CTestProcessFactory> first = adopt(new CTestProcessFactory('A', nullptr, m_requests));
        const P<CTestProcessFactory> second = adopt(new CTestProcessFactory('B', nullptr, m_requests));
        // A plain pointer, valid as long as the manager holds a registration. After the second
        // removal below it points to a destroyed object and must not be used.
        removed = first.get();
        m_manager->addProcessFactory(removed);
        m_manager->addProcessFactory(removed);
        m_manager->addProcessFactory(second.get());
    }
    // The test's own references ended with the block, so the manager's keep both factories alive:
    // three registrations, two objects.
    EXPECT_EQ(CCounted::alive, 2);

    // A is registered twice, so the first removal leaves it alive and the second destroys it.
    m_manager->removeProcessFactory(removed);
    EXPECT_EQ(CCounted::alive, 2);
    m_manager->removeProcessFactory(removed);
    EXPECT_EQ(CCounted::alive, 1);

    m_manager = nullptr;
    EXPECT_EQ(CCounted::alive, 0);
}

// No factory is registered, so the manager itself must refuse the null executable before it would
// look for one.
TEST_F(ProcessManager, rejectsNullArguments)
{
    EXPECT_THROW(m_manager->addProcessFactory(nullptr), CInvalidArgError);
    EXPECT_THROW(m_manager->tryStartProcess(nullptr, String()), CInvalidArgError);
    EXPECT_THROW(m_manager->startProcess(nullptr, String()), CInvalidArgError);
}

TEST_F(ProcessManager, startProcessUsesTheGlobalManager)
{
    addFactory('A', "file");
    // Installs the fixture's manager for the free function; TearDown takes it out again.
    IProcessManager::global = m_manager;
    const P<IURI> file = createURI(String("file:///usr/bin/viewer"));
    const P<IURI> other = createURI(String("registry:/HKEY_CURRENT_USER"));
    const P<IURI> folder = createURI(String("file:///tmp/"));
    // This is the free function, which finds its manager through the global pointer. Arguments and
    // folder must arrive at the factory just as with the method.
    EXPECT_EQ(originOf(startProcess(file.get(), String("a.jpg"), folder)), 'A');
    ASSERT_EQ(m_requests.size(), 1u);
    EXPECT_EQ(m_requests[0].arguments, "a.jpg");
    EXPECT_EQ(m_requests[0].workingFolder, "file:///tmp/");
    EXPECT_THROW(startProcess(other.get(), String()), CURITypeNotSupportedError);
}

// Regression: startProcess dereferenced the global manager while it was null.
TEST_F(ProcessManager, startProcessWithoutAManagerThrows)
{
    // The fixture builds a manager but does not install it, so the global pointer is null here.
    const P<IURI> uri = createURI(String("file:///usr/bin/viewer"));
    try {
        startProcess(uri.get(), String());
        FAIL() << "no error";
    } catch (const CError& error) {
        EXPECT_EQ(utf8(error.getDescription()), "The process manager is not available.");
    }
}

}
