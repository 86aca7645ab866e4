// The stream manager: factories asked in registration order, registration and
// removal, and the global open functions.
#include "support/MemoryStreams.h"

#include "korvo/Errors.h"
#include "korvo/StreamManager.h"

#include "support/ScopedMutexFactory.h"
#include "support/StringText.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

using namespace korvo;
using testsupport::CMemoryStreamFactory;
using testsupport::utf8;

namespace {

// Writes each call it gets into a shared log ("name:slot/share/mode") and
// either serves it from its own memory factory, yields null or throws.
class CProbeFactory : public CObject, public IStreamFactory {
public:
    enum class EAnswer { serve, decline, fail };

    CProbeFactory(std::string name, EAnswer answer, std::vector<std::string>& log)
        : m_name(std::move(name))
        , m_answer(answer)
        , m_log(log)
    {
    }

    // Each open method has this shape. answer() runs first and logs the call under the method's
    // own name, so a throw from it leaves the backing factory untouched. A false answer becomes a
    // null stream, which is how a factory says that it does not serve the URI.
    P<IInStream> tryOpenInStream(IURI* uri, uint32_t share) override
    {
        return answer("tryOpenInStream", share, noMode) ? m_backing->tryOpenInStream(uri, share) : nullptr;
    }
    // A must form logs its own name, without "try". The tests expect try names in the log, so a
    // manager that reached a factory through this method would show up as a mismatch.
    P<IInStream> openInStream(IURI* uri, uint32_t share) override
    {
        return answer("openInStream", share, noMode) ? m_backing->openInStream(uri, share) : nullptr;
    }
    P<IResetableInStream> tryOpenResetableInStream(IURI* uri, uint32_t share) override
    {
        return answer("tryOpenResetableInStream", share, noMode) ? m_backing->tryOpenResetableInStream(uri, share)
                                                                 : nullptr;
    }
    P<IResetableInStream> openResetableInStream(IURI* uri, uint32_t share) override
    {
        return answer("openResetableInStream", share, noMode) ? m_backing->openResetableInStream(uri, share)
                                                              : nullptr;
    }
    P<ISeekableInStream> tryOpenSeekableInStream(IURI* uri, uint32_t share) override
    {
        return answer("tryOpenSeekableInStream", share, noMode) ? m_backing->tryOpenSeekableInStream(uri, share)
                                                                : nullptr;
    }
    P<ISeekableInStream> openSeekableInStream(IURI* uri, uint32_t share) override
    {
        return answer("openSeekableInStream", share, noMode) ? m_backing->openSeekableInStream(uri, share) : nullptr;
    }
    P<IOutStream> tryOpenOutStream(IURI* uri, uint32_t share, EOpenMode mode) override
    {
        return answer("tryOpenOutStream", share, mode) ? m_backing->tryOpenOutStream(uri, share, mode) : nullptr;
    }
    P<IOutStream> openOutStream(IURI* uri, uint32_t share, EOpenMode mode) override
    {
        return answer("openOutStream", share, mode) ? m_backing->openOutStream(uri, share, mode) : nullptr;
    }
    P<IResetableOutStream> tryOpenResetableOutStream(IURI* uri, uint32_t share, EOpenMode mode) override
    {
        return answer("tryOpenResetableOutStream", share, mode)
            ? m_backing->tryOpenResetableOutStream(uri, share, mode)
            : nullptr;
    }
    P<IResetableOutStream> openResetableOutStream(IURI* uri, uint32_t share, EOpenMode mode) override
    {
        return answer("openResetableOutStream", share, mode) ? m_backing->openResetableOutStream(uri, share, mode)
                                                             : nullptr;
    }
    P<ISeekableOutStream> tryOpenSeekableOutStream(IURI* uri, uint32_t share, EOpenMode mode) override
    {
        return answer("tryOpenSeekableOutStream", share, mode)
            ? m_backing->tryOpenSeekableOutStream(uri, share, mode)
            : nullptr;
    }
    P<ISeekableOutStream> openSeekableOutStream(IURI* uri, uint32_t share, EOpenMode mode) override
    {
        return answer("openSeekableOutStream", share, mode) ? m_backing->openSeekableOutStream(uri, share, mode)
                                                            : nullptr;
    }
    P<IIOStream> tryOpenIOStream(IURI* uri, uint32_t share, EOpenMode mode) override
    {
        return answer("tryOpenIOStream", share, mode) ? m_backing->tryOpenIOStream(uri, share, mode) : nullptr;
    }
    P<IIOStream> openIOStream(IURI* uri, uint32_t share, EOpenMode mode) override
    {
        return answer("openIOStream", share, mode) ? m_backing->openIOStream(uri, share, mode) : nullptr;
    }
    P<IResetableIOStream> tryOpenResetableIOStream(IURI* uri, uint32_t share, EOpenMode mode) override
    {
        return answer("tryOpenResetableIOStream", share, mode)
            ? m_backing->tryOpenResetableIOStream(uri, share, mode)
            : nullptr;
    }
    P<IResetableIOStream> openResetableIOStream(IURI* uri, uint32_t share, EOpenMode mode) override
    {
        return answer("openResetableIOStream", share, mode) ? m_backing->openResetableIOStream(uri, share, mode)
                                                            : nullptr;
    }
    P<ISeekableIOStream> tryOpenSeekableIOStream(IURI* uri, uint32_t share, EOpenMode mode) override
    {
        return answer("tryOpenSeekableIOStream", share, mode) ? m_backing->tryOpenSeekableIOStream(uri, share, mode)
                                                              : nullptr;
    }
    P<ISeekableIOStream> openSeekableIOStream(IURI* uri, uint32_t share, EOpenMode mode) override
    {
        return answer("openSeekableIOStream", share, mode) ? m_backing->openSeekableIOStream(uri, share, mode)
                                                           : nullptr;
    }

    // Gives a test access to the memory factory behind this one, so that it can store files there
    // before a serving answer is asked for.
    CMemoryStreamFactory& backing() { return *m_backing; }

private:
    // In kinds have no open mode; their log lines show 0.
    static constexpr EOpenMode noMode{};

    // Logs one call and decides its outcome: true to forward, false to yield null, or a throw. A
    // factory named "first", asked through tryOpenOutStream with share 1 and open mode 3, logs
    // "first:tryOpenOutStream/1/3".
    bool answer(const char* slot, uint32_t share, EOpenMode mode)
    {
        // The line is written before the answer is looked at, so declined and failing calls are
        // logged too. Tests on order and on where a pass ends depend on that.
        m_log.push_back(m_name + ":" + slot + "/" + std::to_string(share) + "/"
                        + std::to_string(static_cast<int>(mode)));
        // The error type differs from the CFileNotFoundError that a must form throws when nothing
        // serves, and the text carries the factory's name. A test can thus tell a factory's own
        // error from one raised by the manager.
        if (m_answer == EAnswer::fail)
            throw CParseError(String::fromLatin1((m_name + " failed").c_str()));
        return m_answer == EAnswer::serve;
    }

    std::string m_name;
    EAnswer m_answer;
    // A reference to the test's log, not a copy. Probes built on the same vector add to one list,
    // which gives the order of calls across factories. The vector must outlive any call to the
    // factory.
    std::vector<std::string>& m_log;
    const P<CMemoryStreamFactory> m_backing = adopt(new CMemoryStreamFactory);
};

using EAnswer = CProbeFactory::EAnswer;

// The nine kinds of stream, each with its try and must form; every call
// passes share flags 1 and, where it has one, open mode 3.
struct SKind {
    // Also the slot name expected in the log for both forms, because the manager asks its
    // factories through their try methods even when its own must form was called.
    const char* tryName;
    // Takes the factory interface, which the manager also implements, so the tests can pass the
    // manager itself. The result is converted to the common stream base so that nine different
    // return types fit one signature.
    std::function<P<IStreamBase>(IStreamFactory&, IURI*)> tryForm;
    std::function<P<IStreamBase>(IStreamFactory&, IURI*)> mustForm;
};

// A new kind of stream needs a row here to be covered by the tests that loop over the table. The
// arguments must stay in step with call(), which spells out the same share flags and mode as text.
const SKind kinds[] = {
    {"tryOpenInStream", [](IStreamFactory& f, IURI* u) { return P<IStreamBase>(f.tryOpenInStream(u, 1)); },
     [](IStreamFactory& f, IURI* u) { return P<IStreamBase>(f.openInStream(u, 1)); }},
    {"tryOpenResetableInStream",
     [](IStreamFactory& f, IURI* u) { return P<IStreamBase>(f.tryOpenResetableInStream(u, 1)); },
     [](IStreamFactory& f, IURI* u) { return P<IStreamBase>(f.openResetableInStream(u, 1)); }},
    {"tryOpenSeekableInStream",
     [](IStreamFactory& f, IURI* u) { return P<IStreamBase>(f.tryOpenSeekableInStream(u, 1)); },
     [](IStreamFactory& f, IURI* u) { return P<IStreamBase>(f.openSeekableInStream(u, 1)); }},
    {"tryOpenOutStream",
     [](IStreamFactory& f, IURI* u) { return P<IStreamBase>(f.tryOpenOutStream(u, 1, EOpenMode::openOrCreate)); },
     [](IStreamFactory& f, IURI* u) { return P<IStreamBase>(f.openOutStream(u, 1, EOpenMode::openOrCreate)); }},
    {"tryOpenResetableOutStream",
     [](IStreamFactory& f, IURI* u) {
         return P<IStreamBase>(f.tryOpenResetableOutStream(u, 1, EOpenMode::openOrCreate));
     },
     [](IStreamFactory& f, IURI* u) {
         return P<IStreamBase>(f.openResetableOutStream(u, 1, EOpenMode::openOrCreate));
     }},
    {"tryOpenSeekableOutStream",
     [](IStreamFactory& f, IURI* u) {
         return P<IStreamBase>(f.tryOpenSeekableOutStream(u, 1, EOpenMode::openOrCreate));
     },
     [](IStreamFactory& f, IURI* u) {
         return P<IStreamBase>(f.openSeekableOutStream(u, 1, EOpenMode::openOrCreate));
     }},
    {"tryOpenIOStream",
     [](IStreamFactory& f, IURI* u) { return P<IStreamBase>(f.tryOpenIOStream(u, 1, EOpenMode::openOrCreate)); },
     [](IStreamFactory& f, IURI* u) { return P<IStreamBase>(f.openIOStream(u, 1, EOpenMode::openOrCreate)); }},
    {"tryOpenResetableIOStream",
     [](IStreamFactory& f, IURI* u) {
         return P<IStreamBase>(f.tryOpenResetableIOStream(u, 1, EOpenMode::openOrCreate));
     },
     [](IStreamFactory& f, IURI* u) {
         return P<IStreamBase>(f.openResetableIOStream(u, 1, EOpenMode::openOrCreate));
     }},
    {"tryOpenSeekableIOStream",
     [](IStreamFactory& f, IURI* u) {
         return P<IStreamBase>(f.tryOpenSeekableIOStream(u, 1, EOpenMode::openOrCreate));
     },
     [](IStreamFactory& f, IURI* u) {
         return P<IStreamBase>(f.openSeekableIOStream(u, 1, EOpenMode::openOrCreate));
     }},
};

// The log line of a try form with the arguments the kinds table passes.
std::string call(const std::string& factory, const std::string& slot)
{
    // The in kinds are recognised by "InStream" in the slot name. "tryOpenIOStream" does not
    // contain it, so IO kinds count as having a mode. call("first", "tryOpenInStream") gives
    // "first:tryOpenInStream/1/0", and with "tryOpenIOStream" it gives
    // "first:tryOpenIOStream/1/3".
    const bool hasMode = slot.find("InStream") == std::string::npos;
    return factory + ":" + slot + "/1/" + (hasMode ? "3" : "0");
}

// Gives each test a fresh manager without factories, an empty log and a URI for the file "a" of a
// memory factory. Member order matters: the log and the mutex factory are declared before the
// manager, so they are built before it and destroyed after it.
class StreamManager : public testing::Test {
protected:
    StreamManager() { m_uri = createURI(String("memory:a")); }
    // Some tests install their manager as the global one. Clearing it here keeps it from reaching
    // the next test, and since a destructor body runs before the members are destroyed, the global
    // is reset while m_manager and m_mutexes still exist.
    ~StreamManager() override { IStreamManager::global = nullptr; }

    // Builds a probe that writes to the fixture's log. The caller gets the one reference to it, so
    // the reference counts in the tests start from 1.
    P<CProbeFactory> probe(const char* name, EAnswer answer)
    {
        P<CProbeFactory> factory = adopt(new CProbeFactory(name, answer, m_log));
        // The file's content is the probe's own name, so the bytes read from a stream tell which
        // factory opened it.
        factory->backing().setFile("a", std::string(name));
        return factory;
    }

    std::vector<std::string> m_log;
    // Must stay above m_manager, so that it is in place when the manager is constructed.
    testsupport::ScopedMutexFactory m_mutexes;
    const P<CStreamManager> m_manager = adopt(new CStreamManager);
    P<IURI> m_uri;
};

// With nothing registered, a pass ends without a stream. The try form reports that as null, while
// the must form turns it into an error that carries both a text and the URI.
TEST_F(StreamManager, withoutFactoriesTryFormsYieldNullAndMustFormsNameTheFile)
{
    for (const SKind& kind : kinds) {
        SCOPED_TRACE(kind.tryName);
        EXPECT_FALSE(kind.tryForm(*m_manager, m_uri.get()));
        try {
            kind.mustForm(*m_manager, m_uri.get());
            // Reached only if the must form returned, which would otherwise pass unnoticed. An
            // exception of another type is not caught here and fails the test by itself.
            ADD_FAILURE() << "no error";
        } catch (const CFileNotFoundError& error) {
            EXPECT_EQ(utf8(error.getDescription()), "The file 'memory:a' was not found.");
            // An assertion, not an expectation, because the next line dereferences the URI.
            ASSERT_TRUE(error.getURI());
            EXPECT_EQ(utf8(error.getURI()->toString()), "memory:a");
        }
    }
}

// The third factory would serve too, so its absence from the log shows that the pass stops at the
// first stream and does not ask on.
TEST_F(StreamManager, factoriesAreAskedInOrderThroughTheirTryFormsUntilOneServes)
{
    m_manager->addStreamFactory(probe("first", EAnswer::decline));
    m_manager->addStreamFactory(probe("second", EAnswer::serve));
    m_manager->addStreamFactory(probe("third", EAnswer::serve));
    for (const SKind& kind : kinds) {
        SCOPED_TRACE(kind.tryName);
        // One expected list serves both forms: the must form differs from the try form in what
        // happens when nothing serves, not in how the factories are asked.
        const std::vector<std::string> expected = {call("first", kind.tryName), call("second", kind.tryName)};

        m_log.clear();
        EXPECT_TRUE(kind.tryForm(*m_manager, m_uri.get()));
        EXPECT_EQ(m_log, expected);

        // The probes keep appending to the same vector, so without this the second comparison
        // would also see the two lines of the try form.
        m_log.clear();
        EXPECT_TRUE(kind.mustForm(*m_manager, m_uri.get()));
        EXPECT_EQ(m_log, expected);
    }
}

// The log shows who was asked, but not whose stream came back. This test reads the content
// instead.
TEST_F(StreamManager, theStreamComesFromTheServingFactory)
{
    m_manager->addStreamFactory(probe("first", EAnswer::decline));
    m_manager->addStreamFactory(probe("second", EAnswer::serve));
    const P<IInStream> stream = m_manager->openInStream(m_uri.get(), shareNone);
    uint8_t buffer[6] = {};
    // Six bytes are the length of "second", the text that probe() stored in the file of the
    // factory with that name.
    stream->readFully(buffer, 6);
    EXPECT_EQ(std::string(buffer, buffer + 6), "second");
}

// An exception is not taken as a refusal: the manager neither moves on to the next factory, which
// would have served, nor replaces the error with its own, not even in a try form.
TEST_F(StreamManager, aFactoryErrorPassesUnchangedAndEndsThePass)
{
    m_manager->addStreamFactory(probe("first", EAnswer::fail));
    m_manager->addStreamFactory(probe("second", EAnswer::serve));
    try {
        m_manager->tryOpenSeekableIOStream(m_uri.get(), 1, EOpenMode::openOrCreate);
        ADD_FAILURE() << "no error";
    } catch (const CParseError& error) {
        EXPECT_EQ(utf8(error.getDescription()), "first failed");
    }
    // A single line shows that "second" was not asked after the throw.
    EXPECT_EQ(m_log, std::vector<std::string>{call("first", "tryOpenSeekableIOStream")});

    // The mutex was released on the way out: another thread gets in.
    std::thread other([this] { m_manager->removeStreamFactory(nullptr); });
    // A mutex left locked would show up here as a hang, not as a failed expectation. A second
    // thread is used because a mutex that lets its owner in again would hide the problem on this
    // one.
    other.join();
}

// Registrations are entries in a list, not a set: adding the same factory again appends another
// entry with a reference of its own.
TEST_F(StreamManager, aFactoryAddedTwiceIsAskedTwiceUntilRemovedOnce)
{
    const P<CProbeFactory> twice = probe("twice", EAnswer::decline);
    m_manager->addStreamFactory(twice);
    m_manager->addStreamFactory(probe("other", EAnswer::decline));
    m_manager->addStreamFactory(twice);
    // One reference is held by the local variable and one by each of the two registrations.
    EXPECT_EQ(twice->getReferenceCount(), 3);

    EXPECT_FALSE(m_manager->tryOpenInStream(m_uri.get(), 1));
    EXPECT_EQ(m_log,
              (std::vector<std::string>{call("twice", "tryOpenInStream"), call("other", "tryOpenInStream"),
                                        call("twice", "tryOpenInStream")}));

    // The first registration goes; the later entries move down.
    m_manager->removeStreamFactory(twice.get());
    // One removal gives up exactly one registration and its reference, leaving the local variable
    // and the later entry.
    EXPECT_EQ(twice->getReferenceCount(), 2);
    m_log.clear();
    EXPECT_FALSE(m_manager->tryOpenInStream(m_uri.get(), 1));
    // The order tells which entry went. The list was twice, other, twice; without its first entry
    // it reads other, twice, whereas dropping the last one would have left twice, other.
    EXPECT_EQ(m_log, (std::vector<std::string>{call("other", "tryOpenInStream"), call("twice", "tryOpenInStream")}));
}

TEST_F(StreamManager, removingAnUnknownFactoryChangesNothing)
{
    const P<CProbeFactory> registered = probe("registered", EAnswer::decline);
    const P<CProbeFactory> stranger = probe("stranger", EAnswer::serve);
    m_manager->addStreamFactory(registered);
    m_manager->removeStreamFactory(stranger.get());
    // Null is accepted when removing and matches no entry, although addStreamFactory refuses it
    // with an error.
    m_manager->removeStreamFactory(nullptr);
    // The count must still be that of the local variable alone: the manager took no reference to
    // this factory, so it has none to release.
    EXPECT_EQ(stranger->getReferenceCount(), 1);
    EXPECT_FALSE(m_manager->tryOpenInStream(m_uri.get(), 1));
    EXPECT_EQ(m_log, std::vector<std::string>{call("registered", "tryOpenInStream")});
}

TEST_F(StreamManager, removingTheLastFactoryLeavesNothingToAsk)
{
    const P<CProbeFactory> only = probe("only", EAnswer::serve);
    m_manager->addStreamFactory(only);
    EXPECT_TRUE(m_manager->tryOpenInStream(m_uri.get(), 1));
    m_manager->removeStreamFactory(only.get());
    EXPECT_EQ(only->getReferenceCount(), 1);
    EXPECT_FALSE(m_manager->tryOpenInStream(m_uri.get(), 1));
    // With the list empty again, the must form behaves as it does on a manager that never had a
    // factory.
    EXPECT_THROW(m_manager->openInStream(m_uri.get(), 1), CFileNotFoundError);
}

TEST_F(StreamManager, destroyingTheManagerReleasesItsFactories)
{
    const P<CProbeFactory> factory = probe("kept", EAnswer::serve);
    {
        // A manager of its own, because the fixture's lives until the test is over. The inner
        // scope destroys this one while the factory's count can still be checked.
        const P<CStreamManager> manager = adopt(new CStreamManager);
        manager->addStreamFactory(factory);
        manager->addStreamFactory(factory);
        EXPECT_EQ(factory->getReferenceCount(), 3);
    }
    // Both registrations of the same factory must be released: the count goes from 3 back to the 1
    // of the local variable.
    EXPECT_EQ(factory->getReferenceCount(), 1);
}

TEST_F(StreamManager, nullArgumentsAreRefused)
{
    EXPECT_THROW(m_manager->addStreamFactory(nullptr), CInvalidArgError);
    // This probe would serve and log if it were asked, so a null URI that got past the manager's
    // own check would be visible in the log.
    m_manager->addStreamFactory(probe("any", EAnswer::serve));
    for (const SKind& kind : kinds) {
        SCOPED_TRACE(kind.tryName);
        EXPECT_THROW(kind.tryForm(*m_manager, nullptr), CInvalidArgError);
        EXPECT_THROW(kind.mustForm(*m_manager, nullptr), CInvalidArgError);
    }
    // The manager refuses a null URI before it asks a factory, in both forms and for each kind of
    // stream.
    EXPECT_TRUE(m_log.empty());
}

// Removes its own registration when asked, then declines.
class CSelfRemovingFactory : public CMemoryStreamFactory {
public:
    explicit CSelfRemovingFactory(IStreamManager& manager) : CMemoryStreamFactory("unused"), m_manager(manager) {}
    P<IInStream> tryOpenInStream(IURI* uri, uint32_t share) override
    {
        // Drops the manager's registration, possibly the last lasting reference, while this method
        // is still running. The next line still uses the object, so the caller has to hold a
        // reference of its own during the call.
        m_manager.removeStreamFactory(this);
        return CMemoryStreamFactory::tryOpenInStream(uri, share);
    }

private:
    // A plain reference, not a counted one: the manager already holds this factory, and a counted
    // reference back would form a cycle that keeps both alive.
    IStreamManager& m_manager;
};

TEST_F(StreamManager, aFactoryMayRemoveItselfWhileItIsAsked)
{
    // The manager holds the only reference: it must keep the factory alive
    // through the call, and the factory behind it must still be asked.
    m_manager->addStreamFactory(adopt(new CSelfRemovingFactory(*m_manager)));
    // Removing the first entry moves this one down to its place in the middle of the pass. A
    // manager that simply went on to the next index would skip it.
    m_manager->addStreamFactory(probe("after", EAnswer::decline));
    EXPECT_FALSE(m_manager->tryOpenInStream(m_uri.get(), 1));
    EXPECT_FALSE(m_manager->tryOpenInStream(m_uri.get(), 1));
    // In the first pass the other factory removes itself and "after" is asked; in the second
    // "after" is the only one left. Had the removal made the first pass skip it, the log would
    // hold one line, not two.
    EXPECT_EQ(m_log, (std::vector<std::string>{call("after", "tryOpenInStream"), call("after", "tryOpenInStream")}));
}

TEST_F(StreamManager, globalOpenFunctionsUseTheGlobalManager)
{
    const P<CMemoryStreamFactory> memory = adopt(new CMemoryStreamFactory);
    memory->setFile("a", std::string("old text"));
    m_manager->addStreamFactory(memory);
    IStreamManager::global = m_manager;

    const P<IInStream> in = openInStream(m_uri.get(), shareRead);
    // The length of "old text", which shows that the stream belongs to the file stored above.
    EXPECT_EQ(in->getSize(), 8);
    in->close();

    // The out form always creates or empties.
    const P<IOutStream> out = openOutStream(m_uri.get(), shareNone);
    // Checked before anything is written, so it is the opening itself that has emptied the file.
    EXPECT_EQ(memory->getText("a"), "");
    out->write(reinterpret_cast<const uint8_t*>("new"), 3);
    EXPECT_EQ(memory->getText("a"), "new");

    const P<IURI> missing = memory->uriOf("missing");
    // The global functions behave like must forms: a file that no factory has is an error, not a
    // null stream.
    EXPECT_THROW(openInStream(missing.get(), shareNone), CFileNotFoundError);
}

TEST_F(StreamManager, globalOpenFunctionsPassTheirArguments)
{
    m_manager->addStreamFactory(probe("probe", EAnswer::serve));
    IStreamManager::global = m_manager;
    EXPECT_TRUE(openInStream(m_uri.get(), shareRead | shareWrite));
    EXPECT_TRUE(openOutStream(m_uri.get(), shareWrite));
    // The numbers are share flags and open mode. Read and write sharing combine to 3, and write
    // alone is 2. The caller of openOutStream gives no mode, so the last 2 is the one the function
    // chooses itself; the in form has none and logs 0.
    EXPECT_EQ(m_log, (std::vector<std::string>{"probe:tryOpenInStream/3/0", "probe:tryOpenOutStream/2/2"}));
}

// Regression: with no global manager the open functions dereferenced null.
TEST_F(StreamManager, globalOpenFunctionsThrowWithoutAManager)
{
    // Relies on the fixture's destructor having cleared what earlier tests installed. With a
    // manager still in place, the calls below would not test this case, so the test stops here.
    ASSERT_FALSE(IStreamManager::global);
    // Wrapping the calls in functions that return nothing lets both go through the same checks,
    // although their stream types differ.
    const std::function<void()> opens[] = {
        [this] { openInStream(m_uri.get(), shareNone); },
        [this] { openOutStream(m_uri.get(), shareNone); },
    };
    for (const auto& open : opens) {
        try {
            open();
            ADD_FAILURE() << "no error";
        } catch (const CError& error) {
            EXPECT_EQ(utf8(error.getDescription()), "The stream manager is not available.");
        }
    }
}

}
