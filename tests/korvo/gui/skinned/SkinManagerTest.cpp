// The skin manager: the current package, its skin-set look-ups, and the
// object list.
#include "SkinTestSupport.h"

#include "korvo/gui/skinned/SkinManager.h"

#include <gtest/gtest.h>

using namespace korvo;
using namespace korvo::gui::skin;

namespace {

String text(const char* latin1)
{
    return String::fromLatin1Literal(latin1);
}

// A package without sets that tells when it is destroyed.
class CWatchedPackage : public CObject, public ISkinPackage {
public:
    // The package keeps a reference to the caller's flag and writes to it in its destructor, so
    // the flag must outlive the package.
    explicit CWatchedPackage(bool& destroyed) : m_destroyed(destroyed) {}
    ~CWatchedPackage() override { m_destroyed = true; }

    PC<ISkinPackageInfo> getInfo() const override { return nullptr; }
    PC<ISkinSet> getSkinSet(const String&) const override { return nullptr; }

private:
    bool& m_destroyed;
};

class SkinManager : public skintest::SkinPackageFixture {
protected:
    // The manager belongs to the derived fixture, so it is released before the base destructor
    // clears the globals.
    P<ISkinManager> manager = adopt<ISkinManager>(new CSkinManager);
};

TEST_F(SkinManager, hasNoSkinSetsBeforeAPackageIsSet)
{
    EXPECT_FALSE(manager->getSkinPackage());
    // A look-up without a package gives null rather than an error.
    EXPECT_FALSE(manager->getSkinSet(text("s")));
}

TEST_F(SkinManager, looksSetsUpInTheCurrentPackage)
{
    writeSkin("<skinpackage><skininfo name='t'/><skinset id='s'><buttonskin/></skinset></skinpackage>");
    const P<ISkinPackage> package = loadPackage();

    manager->setSkinPackage(package.get());

    EXPECT_EQ(manager->getSkinPackage().get(), package.get());
    // The manager hands out the package's own set object, not a copy of it.
    EXPECT_EQ(manager->getSkinSet(text("s")).get(), package->getSkinSet(text("s")).get());
    EXPECT_TRUE(manager->getSkinSet(text("s")));
    EXPECT_FALSE(manager->getSkinSet(text("missing")));

    // Null is a valid argument: it takes the current package away, and look-ups then give null
    // again.
    manager->setSkinPackage(nullptr);

    EXPECT_FALSE(manager->getSkinPackage());
    EXPECT_FALSE(manager->getSkinSet(text("s")));
}

TEST_F(SkinManager, holdsTheCurrentPackageAndLetsThePreviousGo)
{
    bool firstDestroyed = false;
    bool secondDestroyed = false;
    // The reference made by adopt ends with this statement, so from here on the manager alone
    // keeps the package alive.
    manager->setSkinPackage(adopt(new CWatchedPackage(firstDestroyed)).get());
    EXPECT_FALSE(firstDestroyed);

    manager->setSkinPackage(adopt(new CWatchedPackage(secondDestroyed)).get());
    EXPECT_TRUE(firstDestroyed);
    EXPECT_FALSE(secondDestroyed);

    // Releasing the manager must release the package it still holds.
    manager = nullptr;
    EXPECT_TRUE(secondDestroyed);
}

TEST_F(SkinManager, settingTheCurrentPackageAgainKeepsIt)
{
    bool destroyed = false;
    manager->setSkinPackage(adopt(new CWatchedPackage(destroyed)).get());
    // A raw pointer is kept so that the test adds no reference of its own, which would hide a
    // package released too early.
    ISkinPackage* const current = manager->getSkinPackage().get();

    // The manager holds the only reference while it takes the package again.
    manager->setSkinPackage(current);

    // A manager that let the old package go before taking the new one would have destroyed it
    // here, since both are the same object.
    EXPECT_FALSE(destroyed);
    EXPECT_EQ(manager->getSkinPackage().get(), current);

    // The package sets the flag when it goes: let it go while the flag lives.
    manager = nullptr;
    EXPECT_TRUE(destroyed);
}

TEST_F(SkinManager, keepsTheObjectsOfItsListUntilRemoved)
{
    bool destroyed = false;
    P<IBase> object = adopt<IBase>(new CWatchedPackage(destroyed));
    // The raw pointer identifies the object after the test has given up its own reference.
    const IBase* const listed = object.get();
    // The flag is declared before the object that writes to it, because locals are destroyed in
    // reverse order.
    bool otherDestroyed = false;
    const P<IBase> other = adopt<IBase>(new CWatchedPackage(otherDestroyed));
    manager->addObject(listed);
    object = nullptr;

    EXPECT_FALSE(destroyed);
    {
        // The inner block ends the enumeration and its references before the removal, so that they
        // cannot keep the object alive when its destruction is checked.
        const P<IConstEnum> objects = manager->getObjects();
        ASSERT_TRUE(objects->hasMoreElements());
        EXPECT_EQ(objects->next().get(), listed);
        EXPECT_FALSE(objects->hasMoreElements());
    }
    // Removing an object that is not in the list returns false and leaves the listed one in place,
    // as the next removal shows.
    EXPECT_FALSE(manager->removeObject(other.get()));
    EXPECT_TRUE(manager->removeObject(listed));
    EXPECT_TRUE(destroyed);
    EXPECT_FALSE(manager->getObjects()->hasMoreElements());
}

}
