/*
 * Drives CValueStoreManager with fake factories and checks which of them it asks, in what order,
 * and what it gives back. An asked factory appends its name and the access mode to one shared log
 * string, and a store it opens carries the same name, so a test compares the log with the expected
 * order and the store's origin with the expected winner. The fixture holds the manager, the
 * factories and the log. At the end it drops its references and expects no live counted object.
 */
#include "korvo/ValueStoreManager.h"
#include "LiveObjectCounter.h"
#include "korvo/Errors.h"
#include "korvo/uri/UriTestSupport.h"
#include "support/StringText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace korvo;
using korvotest::CCounted;
using testsupport::utf8;

namespace {

// A store that only tells which factory opened it.
class CTestStore : public CCounted, public IValueStore {
public:
    explicit CTestStore(char name) : origin(name) {}

    void setString(const String&, const String&) override {}
    void setInt(const String&, int32_t) override {}
    void setInt64(const String&, int64_t) override {}
    void setBool(const String&, bool) override {}
    void setDouble(const String&, double) override {}
    void setMemoryBlock(const String&, const IMemoryBlock*) override {}
    void setBinary(const String&, const uint8_t*, int32_t) override {}
    // The getters hand back the caller's default and leave the bool pointer untouched, so they can
    // be called with null for it.
    String getString(const String&, const String& defaultValue, bool*) override { return defaultValue; }
    int32_t getInt(const String&, int32_t defaultValue, bool*) override { return defaultValue; }
    int64_t getInt64(const String&, int64_t defaultValue, bool*) override { return defaultValue; }
    bool getBool(const String&, bool defaultValue, bool*) override { return defaultValue; }
    double getDouble(const String&, double defaultValue, bool*) override { return defaultValue; }
    P<IMemoryBlock> getMemoryBlock(const String&, const P<IMemoryBlock>& defaultValue, bool*) override
    {
        return defaultValue;
    }
    P<IValueStore> openSubStore(const String&, int32_t) override { return nullptr; }
    bool hasValue(const String&) override { return false; }
    bool hasSubStore(const String&) override { return false; }
    P<IConstEnum> getValueNames() override { return nullptr; }
    P<IConstEnum> getSubStoreNames() override { return nullptr; }
    void removeValue(const String&) override {}
    void removeSubStore(const String&) override {}

    const char origin;
};

// Serves the URIs of one scheme (any scheme when null) and logs each request
// as its name followed by the access mode.
class CTestStoreFactory : public CCounted, public IValueStoreFactory {
public:
    // Keeps the scheme pointer and a reference to the log without copying, so both must outlive
    // the factory. The tests pass string literals or null, and the fixture's log.
    CTestStoreFactory(char name, const char* scheme, std::string& log) : m_name(name), m_scheme(scheme), m_log(log)
    {
    }

    P<IValueStore> openValueStore(const IURI* uri, int32_t accessMode) override
    {
        // Logged before the throw and the scheme check, so a factory that fails or declines still
        // shows up as asked: 'A' asked for reading leaves "A1".
        m_log += m_name;
        m_log += std::to_string(accessMode);
        if (throws)
            throw CError("factory failed");
        // A null store means that this factory does not serve the URI, and the manager goes on to
        // the next one.
        if (m_scheme && !uri->hasScheme(m_scheme))
            return nullptr;
        return adopt<IValueStore>(new CTestStore(m_name));
    }

    // Makes the factory throw once it has logged the request.
    bool throws = false;

private:
    char m_name;
    const char* m_scheme;
    std::string& m_log;
};

class ValueStoreManager : public uritest::CharTablesFixture {
protected:
    void SetUp() override
    {
        CharTablesFixture::SetUp();
        // The counter is shared by the tests, so it starts over before each one creates its
        // factories.
        CCounted::alive = 0;
    }
    void TearDown() override
    {
        // Cleared first because a test may have pointed it at m_manager. It must not outlast the
        // manager, nor keep it and its factories alive past the count below.
        IValueStoreManager::global = nullptr;
        m_factories.clear();
        m_manager = nullptr;
        EXPECT_EQ(CCounted::alive, 0);
        CharTablesFixture::TearDown();
    }

    // Registers a new factory and also keeps a reference in m_factories, so the returned raw
    // pointer stays good until TearDown, even if the manager lets the factory go.
    CTestStoreFactory* addFactory(char name, const char* scheme)
    {
        m_factories.push_back(adopt(new CTestStoreFactory(name, scheme, m_log)));
        m_manager->addValueStoreFactory(m_factories.back().get());
        return m_factories.back().get();
    }

    // Gives '-' for a null store. The cast to a reference throws std::bad_cast for a store of
    // another class.
    static char originOf(const P<IValueStore>& store)
    {
        return store ? dynamic_cast<CTestStore&>(*store).origin : '-';
    }

    P<IValueStoreManager> m_manager = adopt<IValueStoreManager>(new CValueStoreManager());
    std::vector<P<CTestStoreFactory>> m_factories;
    std::string m_log;
};

// With A and C on "registry" and B on "settings", the URI "settings:/window" goes to A, which
// declines, and then to B, which opens it: the log reads "A2B2" and C is not asked. The upper-case
// REGISTRY row still ends at A, so the case of the scheme does not matter.
TEST_F(ValueStoreManager, asksFactoriesInRegistrationOrderUntilOneOpens)
{
    struct Case {
        const char* uri;
        int32_t accessMode;
        std::string asked;
        char origin;
    };
    const Case cases[] = {
        {"registry:/HKEY_CURRENT_USER/Software/Lumivex", ValueStoreAccess::read, "A1", 'A'},
        {"REGISTRY:/HKEY_CURRENT_USER/Software", ValueStoreAccess::readWrite, "A3", 'A'},
        {"settings:/window", ValueStoreAccess::write, "A2B2", 'B'},
        {"file:///home/me/settings.ini", ValueStoreAccess::read, "A1B1C1", '-'},
    };
    addFactory('A', "registry");
    addFactory('B', "settings");
    addFactory('C', "registry");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.uri);
        m_log.clear();
        const P<IURI> uri = createURI(String(c.uri));
        EXPECT_EQ(originOf(m_manager->openValueStore(uri.get(), c.accessMode)), c.origin);
        EXPECT_EQ(m_log, c.asked);
    }
}

// An empty list of factories gives a null store, not an error.
TEST_F(ValueStoreManager, withoutFactoriesNothingOpens)
{
    const P<IURI> uri = createURI(String("registry:/HKEY_CURRENT_USER/Software"));
    EXPECT_FALSE(m_manager->openValueStore(uri.get(), ValueStoreAccess::read));
}

// A, B and A again are registered. The first removal must take the earlier A, which turns "A1B1A1"
// into "B1A1"; taking the later one would give "A1B1". The second removal leaves "B1".
TEST_F(ValueStoreManager, removeTakesTheFirstRegistrationAndIgnoresStrangers)
{
    CTestStoreFactory* a = addFactory('A', "settings");
    addFactory('B', "registry");
    m_manager->addValueStoreFactory(a);
    const P<CTestStoreFactory> stranger = adopt(new CTestStoreFactory('X', nullptr, m_log));
    // No registered factory serves the file scheme, so a pass runs through the whole list and the
    // log shows its full order.
    const P<IURI> uri = createURI(String("file:///x"));

    m_manager->removeValueStoreFactory(stranger.get());
    m_manager->openValueStore(uri.get(), ValueStoreAccess::read);
    EXPECT_EQ(m_log, "A1B1A1");

    m_log.clear();
    m_manager->removeValueStoreFactory(a);
    m_manager->openValueStore(uri.get(), ValueStoreAccess::read);
    EXPECT_EQ(m_log, "B1A1");

    m_log.clear();
    m_manager->removeValueStoreFactory(a);
    m_manager->openValueStore(uri.get(), ValueStoreAccess::read);
    EXPECT_EQ(m_log, "B1");
}

// B logs and then throws. C would open any scheme but must not be asked any more, so the log stops
// at "A1B1", and the error reaches the caller with its text unchanged.
TEST_F(ValueStoreManager, aFactorysErrorEndsThePassAndPassesThrough)
{
    addFactory('A', "settings");
    addFactory('B', "registry")->throws = true;
    addFactory('C', nullptr);
    const P<IURI> uri = createURI(String("registry:/HKEY_CURRENT_USER"));
    try {
        m_manager->openValueStore(uri.get(), ValueStoreAccess::read);
        FAIL() << "no error";
    } catch (const CError& error) {
        EXPECT_EQ(utf8(error.getDescription()), "factory failed");
    }
    EXPECT_EQ(m_log, "A1B1");
}

// The factory registered twice survives its first removal and dies with the second; the other one
// goes with the manager.
TEST_F(ValueStoreManager, holdsEachRegistrationUntilRemovedOrGone)
{
    CTestStoreFactory* removed = nullptr;
    {
        const P<CTestStoreFactory> first = adopt(new CTestStoreFactory('A', nullptr, m_log));
        const P<CTestStoreFactory> second = adopt(new CTestStoreFactory('B', nullptr, m_log));
        // Outlives the pointer it comes from. It stays good while a registration holds the object
        // and is not used after the second removal.
        removed = first.get();
        m_manager->addValueStoreFactory(removed);
        m_manager->addValueStoreFactory(removed);
        m_manager->addValueStoreFactory(second.get());
    }
    EXPECT_EQ(CCounted::alive, 2);

    m_manager->removeValueStoreFactory(removed);
    EXPECT_EQ(CCounted::alive, 2);
    m_manager->removeValueStoreFactory(removed);
    EXPECT_EQ(CCounted::alive, 1);

    m_manager = nullptr;
    EXPECT_EQ(CCounted::alive, 0);
}

// The null URI is refused even though no factory is registered that could look at it.
TEST_F(ValueStoreManager, rejectsNullArguments)
{
    EXPECT_THROW(m_manager->addValueStoreFactory(nullptr), CInvalidArgError);
    EXPECT_THROW(m_manager->openValueStore(nullptr, ValueStoreAccess::read), CInvalidArgError);
}

// The log "A3A1" shows that both calls of the free function reached the fixture's manager; the
// second gives a null store because A declines the file scheme.
TEST_F(ValueStoreManager, openValueStoreUsesTheGlobalManager)
{
    addFactory('A', "registry");
    IValueStoreManager::global = m_manager;
    const P<IURI> registry = createURI(String("registry:/HKEY_CURRENT_USER/Software/Lumivex"));
    const P<IURI> file = createURI(String("file:///home/me/settings.ini"));
    EXPECT_EQ(originOf(openValueStore(registry.get(), ValueStoreAccess::readWrite)), 'A');
    EXPECT_FALSE(openValueStore(file.get(), ValueStoreAccess::read));
    EXPECT_EQ(m_log, "A3A1");
}

// Regression: openValueStore dereferenced the global manager while it was null.
TEST_F(ValueStoreManager, openValueStoreWithoutAManagerThrows)
{
    // The test relies on the global manager being null here; TearDown clears what another test has
    // set.
    const P<IURI> uri = createURI(String("registry:/HKEY_CURRENT_USER"));
    try {
        openValueStore(uri.get(), ValueStoreAccess::read);
        FAIL() << "no error";
    } catch (const CError& error) {
        EXPECT_EQ(utf8(error.getDescription()), "The value store manager is not available.");
    }
}

}
