/*
 * Checks the order in which the loader's worker thread reads pictures and hands out thumbnails,
 * using picture tools that stop each read at a gate. A test first gets one read held, then queues
 * requests and visible pictures while the worker cannot move, and finally lets a counted number of
 * reads pass. A sentinel picture requested last marks the point where the earlier results are
 * available. The gate is shared by the test and the worker's tools, and it has to be open before a
 * loader can be destroyed.
 */
#include "lumivex/mainwindow/thumbnails/ThumbnailLoader.h"

#include "GatedImageTools.h"

#include "korvo/ConstArray.h"
#include "support/ScopedMutexFactory.h"
#include "support/StringText.h"

#include <gtest/gtest.h>

#include <chrono>
#include <initializer_list>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

using korvo::P;
using lvx::CThumbnailLoader;
using thumbnailtest::CGate;
using thumbnailtest::CGatedImageTools;
using Names = std::vector<std::string>;

namespace {

P<korvo::IURI> pictureURI(const std::string& name)
{
    return testsupport::uriOf("file:///pictures/" + name);
}

class ThumbnailLoader : public testing::Test {
protected:
    ~ThumbnailLoader() override
    {
        // The worker may wait at the gate; the loader's destruction waits for it.
        gate->openForGood();
    }

    void request(std::initializer_list<const char*> names)
    {
        for (const char* name : names)
            loader->request(*pictureURI(name));
    }
    // Replaces the set of visible pictures, in the order given. An empty list passes an empty
    // enumeration.
    void setVisible(std::initializer_list<const char*> names)
    {
        const P<korvo::CConstArray> uris = korvo::adopt(new korvo::CConstArray);
        for (const char* name : names)
            uris->add(pictureURI(name).get());
        loader->setPriorityItems(uris->getConstEnum().get());
    }
    // With one read held at the gate: lets `count` reads pass, that one
    // first, and waits until their thumbnails are all handed over: the
    // worker has then started the sentinel picture, which is requested
    // after everything else and held at the gate.
    void passAndSettle(int32_t count)
    {
        // The held read is already counted here. With a held and b and c waiting, a count of 3
        // finishes a, b and c and starts the sentinel, so the total goes from 1 to 4.
        const size_t readsSoFar = gate->reads().size();
        loader->request(*pictureURI("sentinel"));
        gate->pass(count);
        ASSERT_TRUE(gate->waitForReads(readsSoFar + static_cast<size_t>(count)));
        // Fails when the count does not match the waiting pictures. The sentinel stays held
        // afterwards and is the first read to pass in a following call.
        ASSERT_EQ(gate->reads().back(), "sentinel");
    }
    // Every finished thumbnail, in the order takeResult hands them out.
    Names takeAll()
    {
        Names names;
        while (const P<CThumbnailLoader::CThumbnail> result = loader->takeResult()) {
            const std::string name =
                result->getURI() ? testsupport::utf8(result->getURI()->getFileName()) : "<no URI>";
            // The suffix makes results without an image visible in a plain comparison of names.
            names.push_back(result->getImage() ? name : name + " (no image)");
        }
        return names;
    }
    // Removes only the trailing sentinel; one from an earlier round stays in the list.
    Names readsBeforeSentinel()
    {
        Names reads = gate->reads();
        if (!reads.empty() && reads.back() == "sentinel")
            reads.pop_back();
        return reads;
    }

    testsupport::ScopedMutexFactory m_mutexFactory;
    // Declared before the loader, whose initialiser copies it. The loader is therefore also
    // destroyed first, while the gate still exists.
    std::shared_ptr<CGate> gate = std::make_shared<CGate>();
    P<CThumbnailLoader> loader = korvo::adopt(
        new CThumbnailLoader([gate = gate] { return korvo::adopt<lvx::IImageTools>(new CGatedImageTools(gate)); }));
};

TEST_F(ThumbnailLoader, theWorkerReadsBelowNormalPriorityAndHandsOutNothingBeforeARequest)
{
    EXPECT_EQ(loader->takeResult(), nullptr);
    request({"a.jpg"});
    // Once a read has reached the gate, the worker has set its priority and is held, so the checks
    // that follow do not race with it.
    ASSERT_TRUE(gate->waitForReads(1));
    EXPECT_EQ(gate->workerPriority(), THREAD_PRIORITY_BELOW_NORMAL);
    EXPECT_EQ(loader->takeResult(), nullptr) << "the read is still held";
    passAndSettle(1);
    const P<CThumbnailLoader::CThumbnail> result = loader->takeResult();
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(testsupport::utf8(result->getURI()->getText()), "file:///pictures/a.jpg");
    ASSERT_NE(result->getImage(), nullptr);
    EXPECT_EQ(result->getImage()->getSize(), (korvo::CSize{2, 1}));
    EXPECT_EQ(loader->takeResult(), nullptr);
}

TEST_F(ThumbnailLoader, aPictureRequestedTwiceBeforeItsTurnIsReadOnceAndAgainOnceDone)
{
    request({"a.jpg"});
    ASSERT_TRUE(gate->waitForReads(1));
    // While a is held, b is asked for twice and keeps its first place. Three reads therefore pass:
    // a, b and c.
    request({"b.jpg", "c.jpg", "b.jpg"});
    passAndSettle(3);
    EXPECT_EQ(readsBeforeSentinel(), (Names{"a.jpg", "b.jpg", "c.jpg"}));
    EXPECT_EQ(takeAll(), (Names{"a.jpg", "b.jpg", "c.jpg"}));

    // After a save the same picture is asked for again: a new thumbnail.
    request({"b.jpg"});
    // Two reads pass: the sentinel still held from the first round, and then b.
    passAndSettle(2);
    EXPECT_EQ(readsBeforeSentinel(), (Names{"a.jpg", "b.jpg", "c.jpg", "sentinel", "b.jpg"}));
    EXPECT_EQ(takeAll(), (Names{"sentinel", "b.jpg"}));
}

TEST_F(ThumbnailLoader, visiblePicturesAreReadFirstOnceAndHandedOutFirst)
{
    request({"a.jpg"});
    ASSERT_TRUE(gate->waitForReads(1));
    request({"b.jpg", "c.jpg", "d.jpg"});
    // e was never requested, d is both requested and visible.
    setVisible({"d.jpg", "e.jpg", "d.jpg"});
    // Five reads pass: a, which was already held, then the visible d and e, then b and c. d is not
    // read a second time for its ordinary request.
    passAndSettle(5);
    EXPECT_EQ(readsBeforeSentinel(), (Names{"a.jpg", "d.jpg", "e.jpg", "b.jpg", "c.jpg"}));
    // Being visible also decides the hand-out: a was finished first but comes after d and e.
    EXPECT_EQ(takeAll(), (Names{"d.jpg", "e.jpg", "a.jpg", "b.jpg", "c.jpg"}));
}

TEST_F(ThumbnailLoader, aNewVisibleSetDropsTheUnstartedOldOnesAndPutsTheirThumbnailsBehind)
{
    request({"a.jpg", "q.jpg"});
    ASSERT_TRUE(gate->waitForReads(1));
    setVisible({"p1.jpg", "p2.jpg", "q.jpg"});
    // Lets a and p1 finish and waits for the third read, so p2 is held when the visible set
    // changes.
    gate->pass(2);
    ASSERT_TRUE(gate->waitForReads(3));
    ASSERT_EQ(gate->reads(), (Names{"a.jpg", "p1.jpg", "p2.jpg"}));
    // p2 is being read; q waits as visible and as requested.
    setVisible({"r.jpg"});
    passAndSettle(3);
    EXPECT_EQ(readsBeforeSentinel(), (Names{"a.jpg", "p1.jpg", "p2.jpg", "r.jpg", "q.jpg"}))
        << "q stays requested, read after the new visible one";
    // p1 was finished as a visible picture and moves behind a when the set changes. p2 was already
    // being read, so it still counts among the visible ones and comes before r.
    EXPECT_EQ(takeAll(), (Names{"p2.jpg", "r.jpg", "a.jpg", "p1.jpg", "q.jpg"}));
}

TEST_F(ThumbnailLoader, anEmptyVisibleSetForgetsTheVisiblePicturesNotRequested)
{
    request({"a.jpg"});
    ASSERT_TRUE(gate->waitForReads(1));
    setVisible({"p.jpg"});
    setVisible({});
    // Only a passes before the sentinel, so p was dropped without being read.
    passAndSettle(1);
    EXPECT_EQ(readsBeforeSentinel(), (Names{"a.jpg"}));
    EXPECT_EQ(takeAll(), (Names{"a.jpg"}));
}

TEST_F(ThumbnailLoader, cancellingDuringAReadDropsEverythingButThatPicture)
{
    request({"a.jpg"});
    // The worker may take a or v first, depending on whether it starts before this call. The names
    // are therefore taken from the gate and not assumed.
    setVisible({"v.jpg"});
    ASSERT_TRUE(gate->waitForReads(1));
    const std::string first = gate->reads().front();
    request({"b.jpg", "c.jpg"});
    gate->pass(1);
    ASSERT_TRUE(gate->waitForReads(2));
    // The second picture is being read: the first one's thumbnail is
    // finished, everything else waits.
    const std::string reading = gate->reads().back();
    loader->cancelAll();
    // The first picture's thumbnail was finished but not yet fetched, and cancelling discards it
    // too.
    EXPECT_EQ(loader->takeResult(), nullptr);
    // Only the read in progress passes before the sentinel, so b, c and the other first candidate
    // are gone from the queues. The loader still accepts new requests.
    passAndSettle(1);
    EXPECT_EQ(readsBeforeSentinel(), (Names{first, reading}));
    EXPECT_EQ(takeAll(), (Names{reading}));
}

TEST_F(ThumbnailLoader, aPictureThatThrowsGivesAThumbnailWithoutImageAndTheWorkerGoesOn)
{
    // Guards against the worker letting an error of one picture end the
    // program.
    request({"a.jpg"});
    ASSERT_TRUE(gate->waitForReads(1));
    // Three different failures stand between two good pictures, so the last one shows that the
    // worker survived them all and kept the order.
    request({"throws-memory.jpg", "throws-stream.jpg", "throws-other.jpg", "b.jpg"});
    passAndSettle(5);
    EXPECT_EQ(takeAll(),
              (Names{"a.jpg", "throws-memory.jpg (no image)", "throws-stream.jpg (no image)",
                     "throws-other.jpg (no image)", "b.jpg"}));
}

// Runs once with an idle worker and once with a read held at the gate. In both cases the worker
// must have released its picture tools by the time the loader is gone.
TEST(ThumbnailLoaderLife, destructionWaitsForTheWorkerWhetherItWaitsOrReads)
{
    const testsupport::ScopedMutexFactory mutexFactory;
    for (const bool reading : {false, true}) {
        SCOPED_TRACE(reading ? "reading" : "waiting");
        const auto gate = std::make_shared<CGate>();
        P<CThumbnailLoader> loader = korvo::adopt(
            new CThumbnailLoader([gate] { return korvo::adopt<lvx::IImageTools>(new CGatedImageTools(gate)); }));
        if (reading) {
            loader->request(*pictureURI("a.jpg"));
            ASSERT_TRUE(gate->waitForReads(1));
            // The destruction starts while the read is held.
            std::thread destroyer([loader = std::move(loader)]() mutable { loader = nullptr; });
            gate->pass(1);
            destroyer.join();
        } else {
            loader = nullptr;
        }
        EXPECT_TRUE(gate->toolsReleased()) << "the worker has ended";
        EXPECT_EQ(gate->reads(), reading ? Names{"a.jpg"} : Names{});
        // The held read counts as finished, so destruction waited for it and did not break it off.
        EXPECT_EQ(gate->finishedReads(), reading ? 1 : 0);
    }
}

}

namespace {

TEST(ThumbnailLoaderLife, withoutPictureToolsEveryPictureGivesAThumbnailWithoutImage)
{
    const testsupport::ScopedMutexFactory mutexFactory;
    // The return type is written out because the body only throws, and it would otherwise be
    // deduced as void.
    const P<CThumbnailLoader> loader =
        korvo::adopt(new CThumbnailLoader([]() -> P<lvx::IImageTools> { throw std::runtime_error("no decoder"); }));
    loader->request(*pictureURI("a.jpg"));
    P<CThumbnailLoader::CThumbnail> result;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // There is no gate here, so the test polls until a result arrives or 30 seconds pass.
    while (!result && std::chrono::steady_clock::now() < deadline) {
        result = loader->takeResult();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(testsupport::utf8(result->getURI()->getFileName()), "a.jpg");
    EXPECT_EQ(result->getImage(), nullptr);
}

}
