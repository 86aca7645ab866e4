/*
 * Runs the thumbnail loader with its default picture tools on real files, good and damaged. Tests
 * write JPEG files through the fixture, request them by URI and poll takeResult until the expected
 * number has arrived or 30 seconds have passed. A request is expected to give one result, in
 * request order, even when the picture cannot be read; such a result carries the URI but no image.
 */
#include "lumivex/mainwindow/thumbnails/ThumbnailLoader.h"

#include "lumivex/image/formats/JpegCodec.h"

#include "lumivex/image/PictureToolsFixture.h"
#include "support/FileText.h"
#include "support/ScopedMutexFactory.h"

#include <gtest/gtest.h>

#include <chrono>
#include <random>
#include <string>
#include <thread>
#include <vector>

using korvo::P;
using lvx::CThumbnailLoader;

namespace {

class ThumbnailLoaderFiles : public picturetest::PictureToolsTest {
protected:
    // The assertion ends only this helper when encoding fails; the calling test goes on.
    void writeJpeg(const std::string& name, int32_t width, int32_t height)
    {
        const lvx::CJpegBytes bytes =
            lvx::encodeJpeg(*picturetest::makeImage(width, height, 0, picturetest::quarters), 90);
        ASSERT_FALSE(bytes.isEmpty());
        // The length is passed explicitly because the encoded bytes may contain zeros.
        testsupport::writeText(path(name), std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    }
    // Waits (at most 30 s) for `count` thumbnails, in the order handed out.
    std::vector<P<CThumbnailLoader::CThumbnail>> collect(CThumbnailLoader& loader, size_t count)
    {
        std::vector<P<CThumbnailLoader::CThumbnail>> results;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (results.size() < count && std::chrono::steady_clock::now() < deadline) {
            // The loader is asked again at once after a result and only after a pause when nothing
            // is ready. On timeout the list comes back short, so callers assert its size before
            // indexing.
            if (P<CThumbnailLoader::CThumbnail> result = loader.takeResult())
                results.push_back(std::move(result));
            else
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return results;
    }

    // The loaders are locals of the tests, so they are destroyed before this member.
    testsupport::ScopedMutexFactory m_mutexFactory;
};

TEST_F(ThumbnailLoaderFiles, brokenPicturesAmongGoodOnesGiveThumbnailsWithoutImage)
{
    writeJpeg("wide.jpg", 400, 200);
    writeJpeg("tall.jpg", 60, 240);
    writeJpeg("small.jpg", 40, 30);
    const std::string whole = testsupport::readText(path("wide.jpg"));
    // Forty bytes are only the beginning of the file, too little for any image.
    testsupport::writeText(path("header-only.jpg"), whole.substr(0, 40));
    // The fixed seed gives the same noise on each run.
    std::mt19937 random(20261213);
    std::string noise(5000, '\0');
    for (char& byte : noise)
        byte = static_cast<char>(random());
    testsupport::writeText(path("noise.jpg"), noise);

    const struct {
        const char* name;
        bool hasImage;
        korvo::CSize size;
    } cases[] = {
        {"wide.jpg", true, {80, 40}}, {"header-only.jpg", false, {}}, {"tall.jpg", true, {20, 80}},
        {"noise.jpg", false, {}},     {"missing.jpg", false, {}},     {"small.jpg", true, {40, 30}},
    };
    const P<CThumbnailLoader> loader = korvo::adopt(new CThumbnailLoader);
    for (const auto& c : cases)
        loader->request(*uri(c.name));
    // Good and bad pictures alternate, so comparing by index also shows that a failure neither
    // loses a result nor shifts the order.
    const auto results = collect(*loader, std::size(cases));
    ASSERT_EQ(results.size(), std::size(cases));
    for (size_t i = 0; i < results.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        EXPECT_EQ(results[i]->getURI()->getFileName(), testsupport::fromUtf8(cases[i].name));
        // Asserted and not merely expected, because the size check below uses the image.
        ASSERT_EQ(results[i]->getImage() != nullptr, cases[i].hasImage);
        if (cases[i].hasImage) {
            EXPECT_EQ(results[i]->getImage()->getSize(), cases[i].size);
        }
    }
}

TEST_F(ThumbnailLoaderFiles, aJpegCutShortStillGivesAResultAndTheNextPictureFollows)
{
    writeJpeg("whole.jpg", 320, 160);
    const std::string whole = testsupport::readText(path("whole.jpg"));
    // Half the file still holds the header and some picture data, unlike the 40 byte file in the
    // other test.
    testsupport::writeText(path("cut.jpg"), whole.substr(0, whole.size() / 2));
    const P<CThumbnailLoader> loader = korvo::adopt(new CThumbnailLoader);
    loader->request(*uri("cut.jpg"));
    loader->request(*uri("whole.jpg"));
    const auto results = collect(*loader, 2);
    ASSERT_EQ(results.size(), 2u);
    EXPECT_EQ(results[0]->getURI()->getFileName(), testsupport::fromUtf8("cut.jpg"));
    // The readable top part is kept, as the picture tools keep it.
    ASSERT_NE(results[0]->getImage(), nullptr);
    // The thumbnail has the size of the whole picture's one, 320 by 160 scaled to 80 by 40,
    // although part of the data is absent.
    EXPECT_EQ(results[0]->getImage()->getSize(), (korvo::CSize{80, 40}));
    EXPECT_EQ(results[1]->getURI()->getFileName(), testsupport::fromUtf8("whole.jpg"));
    ASSERT_NE(results[1]->getImage(), nullptr);
    EXPECT_EQ(results[1]->getImage()->getSize(), (korvo::CSize{80, 40}));
}

}
