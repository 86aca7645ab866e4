/*
 * Checks the reference-counted object model: when an object is deleted, how the smart pointers
 * change its count, and how casts ask an object what it can stand for. Small test classes each
 * answer the cast query differently: by their own type, by refusing, through a delegate or through
 * a list of sub-objects. They share static counters of live and destroyed objects, which the
 * fixture zeroes before each test and checks for leaks afterwards.
 */
#include "LiveObjectCounter.h"
#include "korvo/Cast.h"
#include "korvo/Errors.h"
#include "korvo/P.h"
#include "korvo/PFrail.h"

#include <gtest/gtest.h>

using namespace korvo;
using korvotest::CCounted;

namespace {

// The virtual base leaves a square with a single IBase, so the conversions to IBase* in the cast
// test are unambiguous.
class IShape : public virtual IBase {
public:
    virtual int corners() const = 0;
};

// None of the test classes implements this, which makes it the target for casts that must fail.
class ISolid : public virtual IBase {};

class CSquare : public CCounted, public IShape {
public:
    int corners() const override { return 4; }
};

// Refuses every query, though it implements IShape.
class CShy : public CSquare {
public:
    bool queryCast(const std::type_info&, IBase*&, SSubObject*&) override { return false; }
};

// Stands for another object through a delegate, or lists sub-objects.
class CFacade : public CCounted {
public:
    // Both pointers are borrowed: the test has to keep their targets alive while it casts.
    IBase* delegate = nullptr;
    SSubObject* subObjects = nullptr;
    bool queryCast(const std::type_info&, IBase*& outDelegate, SSubObject*& outSubObjects) override
    {
        outDelegate = delegate;
        outSubObjects = subObjects;
        return true;
    }
};

class CSelfRetaining : public CCounted {
public:
    // Static because it is read after the object has been deleted.
    static inline int32_t countInDestructor = 0;
    ~CSelfRetaining() override
    {
        // Retaining and releasing during destruction must not bring the count back to zero and
        // delete twice. The count starts at the deletion marker here, so the recorded value is the
        // marker plus one.
        retain();
        countInDestructor = getReferenceCount();
        release();
    }
};

class ObjectModel : public testing::Test {
protected:
    void SetUp() override
    {
        CCounted::alive = 0;
        CCounted::destroyed = 0;
    }
    // Runs after the test body has ended and its local pointers have let go, so a remaining object
    // is a leak.
    void TearDown() override { EXPECT_EQ(CCounted::alive, 0) << "every object is freed"; }
};

}

TEST_F(ObjectModel, lastReleaseDeletesOnce)
{
    auto* square = new CSquare;
    EXPECT_EQ(square->getReferenceCount(), 1);
    square->retain();
    square->release();
    EXPECT_EQ(CCounted::alive, 1);
    square->release();
    EXPECT_EQ(CCounted::destroyed, 1);
}

TEST_F(ObjectModel, destructorThatRetainsAndReleasesDeletesOnce)
{
    adopt(new CSelfRetaining).reset();
    EXPECT_EQ(CCounted::destroyed, 1);
    EXPECT_EQ(CSelfRetaining::countInDestructor, CReferencable::deletionMarker + 1);
}

TEST_F(ObjectModel, smartPointersCountReferences)
{
    P<CSquare> square = adopt(new CSquare);
    EXPECT_EQ(square->getReferenceCount(), 1);

    square = square;
    // Assigning the raw pointer of the held object is the risky form: releasing the old reference
    // before taking the new one would free the object.
    square = square.get();
    EXPECT_EQ(square->getReferenceCount(), 1) << "assigning the held object changes nothing";

    P<IShape> shape = square;
    PC<IShape> constant = shape;
    // Three owners now: square, shape and constant, though they point through different types.
    EXPECT_EQ(square->getReferenceCount(), 3);

    P<IShape> moved;
    // The reference moves over without a retain, which is why the source ends up null.
    moved.take(shape);
    EXPECT_TRUE(shape.isNull());
    EXPECT_EQ(square->getReferenceCount(), 3) << "moving keeps the count";

    P<IShape> cast;
    P<CSquare> other = square;
    cast.takeCast(other);
    EXPECT_TRUE(other.isNull());
    EXPECT_EQ(cast->corners(), 4);
    // The four are square, constant, moved and cast; other handed its reference to cast.
    EXPECT_EQ(square->getReferenceCount(), 4);

    constant.reset();
    moved = nullptr;
    cast.reset();
    EXPECT_EQ(square->getReferenceCount(), 1);
}

// Regression: taking a P from itself used to drop its only reference.
TEST_F(ObjectModel, takeFromItselfKeepsTheReference)
{
    P<CSquare> square = adopt(new CSquare);
    square.take(square);
    ASSERT_TRUE(square);
    EXPECT_EQ(square->getReferenceCount(), 1);
    EXPECT_EQ(CCounted::alive, 1);
}

TEST_F(ObjectModel, frailPointerHoldsAReferenceOnlyWhenAsked)
{
    P<CSquare> square = adopt(new CSquare);
    {
        PFrail<CSquare> held(square.get(), true);
        PFrail<CSquare> notHeld(square.get(), false);
        // One from square and one from held; notHeld adds nothing.
        EXPECT_EQ(square->getReferenceCount(), 2);
        held.reset();
        EXPECT_EQ(square->getReferenceCount(), 1);
        EXPECT_TRUE(held.holdsReference()) << "reset keeps the flag";
        PFrail<CSquare> copy = notHeld;
        EXPECT_EQ(copy.get(), square.get());
    }
    // The scope ends with held already reset and the other two not owning, so nothing is released
    // a second time.
    EXPECT_EQ(square->getReferenceCount(), 1);
}

TEST_F(ObjectModel, castFollowsTheQueryProtocol)
{
    P<CSquare> square = adopt(new CSquare);
    P<CShy> shy = adopt(new CShy);
    P<CFacade> facade = adopt(new CFacade);

    EXPECT_EQ(cast<IShape>(nullptr), nullptr);
    EXPECT_EQ(cast<IShape>(square.get()), square.get());
    EXPECT_EQ(cast<ISolid>(square.get()), nullptr);
    EXPECT_EQ(cast<IShape>(shy.get()), nullptr) << "a refused query wins over the class";
    EXPECT_EQ(cast<IBase>(square.get()), static_cast<IBase*>(square.get()));

    // With a delegate set, the cast carries on with the square, so even a cast to IBase yields the
    // square and not the facade.
    facade->delegate = square.get();
    EXPECT_EQ(cast<IShape>(facade.get()), square.get());
    EXPECT_EQ(cast<IBase>(facade.get()), static_cast<IBase*>(square.get()));
    EXPECT_EQ(cast<IShape>(facade.get(), false), nullptr) << "not following, the facade itself is tried";

    // The sub-objects form a linked list through their second member. The shy object comes first
    // but refuses its query, so the search moves on to the square.
    SSubObject second{square.get(), nullptr};
    SSubObject first{shy.get(), &second};
    facade->delegate = nullptr;
    facade->subObjects = &first;
    EXPECT_EQ(cast<IShape>(facade.get()), square.get()) << "the first sub-object that casts wins";
}

TEST_F(ObjectModel, mustCastThrowsForAnObjectThatRefuses)
{
    P<CSquare> square = adopt(new CSquare);
    EXPECT_EQ(mustCast<IShape>(nullptr), nullptr);
    EXPECT_EQ(mustCast<IShape>(square.get()), square.get());
    // Caught by hand because the title and the description are checked, not just the type.
    try {
        mustCast<ISolid>(square.get());
        FAIL() << "no error";
    } catch (const CCastError& error) {
        EXPECT_EQ(String(error.getTitle()), String("Cast error"));
        // The enclosing namespace is part of both names, so moving the test classes elsewhere
        // changes this text.
        EXPECT_TRUE(error.getDescription()->equalsLatin1(
            "Error casting a '(anonymous namespace)::CSquare' object to '(anonymous namespace)::ISolid'.", 0, -1))
            << error.what();
    }
}

TEST_F(ObjectModel, toStringNamesTheClass)
{
    P<CSquare> square = adopt(new CSquare);
    EXPECT_TRUE(toString(square.get())->equalsLatin1("(anonymous namespace)::CSquare object", 0, -1));
}
