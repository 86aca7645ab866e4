/*
 * Checks the queue of picture texts that keeps arrival order and holds a text at most once. Tests
 * push and remove texts, then empty the queue with takeFront and compare what comes out. A text
 * becomes free to be queued again once it has been taken, removed or cleared.
 */
#include "lumivex/mainwindow/thumbnails/ThumbnailQueue.h"

#include "support/StringText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using korvo::String;
using lvx::CThumbnailQueue;
using Texts = std::vector<std::string>;

namespace {

// Takes texts until the null String that marks an empty queue, so the queue is empty afterwards.
Texts drain(CThumbnailQueue& queue)
{
    Texts texts;
    for (String text = queue.takeFront(); text.isNotNull(); text = queue.takeFront())
        texts.push_back(testsupport::utf8(text));
    return texts;
}

TEST(ThumbnailQueue, keepsArrivalOrderAndEachTextOnce)
{
    CThumbnailQueue queue;
    EXPECT_TRUE(queue.takeFront().isNull());
    // The second b is ignored and does not move the first, which leaves three texts.
    for (const char* text : {"file:///b.jpg", "file:///a.jpg", "file:///b.jpg", "file:///A.jpg"})
        queue.push(String(text));
    EXPECT_EQ(queue.getCount(), 3);
    EXPECT_EQ(drain(queue), (Texts{"file:///b.jpg", "file:///a.jpg", "file:///A.jpg"}))
        << "case counts: a and A are two pictures";
    EXPECT_TRUE(queue.isEmpty());

    // A text taken out may be queued again.
    queue.push(String("file:///b.jpg"));
    EXPECT_EQ(drain(queue), (Texts{"file:///b.jpg"}));
}

TEST(ThumbnailQueue, removesFromAnyPlaceAndClears)
{
    CThumbnailQueue queue;
    for (int i = 0; i < 40; ++i)
        queue.push(String(("file:///" + std::to_string(i) + ".jpg").c_str()));
    // Takes from the front, the middle and the end. The unknown text changes nothing, so 40 - 3 =
    // 37 remain.
    for (const char* text : {"file:///0.jpg", "file:///20.jpg", "file:///39.jpg", "file:///missing.jpg"})
        queue.remove(String(text));
    EXPECT_EQ(queue.getCount(), 37);
    // A removed text that is pushed again goes to the end, not back to its old place.
    queue.push(String("file:///20.jpg"));
    Texts expected;
    for (int i = 1; i < 39; ++i) {
        if (i != 20)
            expected.push_back("file:///" + std::to_string(i) + ".jpg");
    }
    expected.push_back("file:///20.jpg");
    EXPECT_EQ(drain(queue), expected);

    queue.push(String("file:///x.jpg"));
    queue.clear();
    EXPECT_TRUE(queue.isEmpty());
    EXPECT_TRUE(queue.takeFront().isNull());
    queue.push(String("file:///x.jpg"));
    EXPECT_EQ(drain(queue), (Texts{"file:///x.jpg"})) << "clearing forgets the index too";
}

}
