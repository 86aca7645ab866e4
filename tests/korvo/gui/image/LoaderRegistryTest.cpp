// The image manager and the animation manager, which search their loaders
// the same way: newest first, the first answer wins, errors end the search,
// and every loader reads a stream from the same place.
#include "LoaderTestSupport.h"

#include "korvo/Errors.h"
#include "korvo/gui/image/AnimationManager.h"
#include "korvo/gui/image/ImageManager.h"

#include "support/ByteInStream.h"
#include "support/StringText.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using namespace korvo;
using namespace korvo::gui;
using loadertest::CRecordingLoader;
using testsupport::CByteInStream;
using EAnswer = CRecordingLoader::EAnswer;
using Log = std::vector<std::string>;

namespace {

// The image manager's operations, answering the mark of the image or none.
struct SImageRegistry {
    using Manager = IImageManager;

    static P<IImageManager> make() { return adopt<IImageManager>(new CImageManager); }
    // A reference, so that a test can set the global manager and clear it again.
    static P<IImageManager>& global() { return imageManager; }
    static void add(IImageManager& manager, const P<CRecordingLoader>& loader) { manager.addLoader(loader); }
    static bool remove(IImageManager& manager, CRecordingLoader* loader) { return manager.removeLoader(loader); }
    // An empty optional means that no image came back, which keeps that answer apart from an image
    // marked 0.
    static std::optional<uint8_t> markOf(const P<IImage>& image)
    {
        return image ? std::optional<uint8_t>(loadertest::markOf(image.get())) : std::nullopt;
    }
    static std::optional<uint8_t> load(IImageManager& manager, IURI* uri)
    {
        return markOf(manager.loadImage(uri, nullptr, false));
    }
    static std::optional<uint8_t> load(IImageManager& manager, IInStream* stream)
    {
        return markOf(manager.loadImage(stream, nullptr, false));
    }
    static void mustLoad(IImageManager& manager, IURI* uri) { manager.mustLoadImage(uri, nullptr, false); }
    static void mustLoad(IImageManager& manager, IInStream* stream)
    {
        manager.mustLoadImage(stream, nullptr, false);
    }
    static std::optional<uint8_t> mustLoadGlobally(IURI* uri) { return markOf(mustLoadImage(uri, nullptr, false)); }
};

// The animation manager's operations, answering the mark of the first frame
// or none.
struct SAnimationRegistry {
    using Manager = IAnimationManager;

    static P<IAnimationManager> make() { return adopt<IAnimationManager>(new CAnimationManager); }
    static P<IAnimationManager>& global() { return animationManager; }
    static void add(IAnimationManager& manager, const P<CRecordingLoader>& loader) { manager.addLoader(loader); }
    static bool remove(IAnimationManager& manager, CRecordingLoader* loader) { return manager.removeLoader(loader); }
    static std::optional<uint8_t> markOf(const P<IAnimation>& animation)
    {
        if (!animation)
            return std::nullopt;
        // The recording loader wraps its marked image in an animation, so the image of a new state
        // carries the mark.
        return loadertest::markOf(animation->createState()->getImage().get());
    }
    static std::optional<uint8_t> load(IAnimationManager& manager, IURI* uri)
    {
        return markOf(manager.loadAnimation(uri, nullptr, false));
    }
    static std::optional<uint8_t> load(IAnimationManager& manager, IInStream* stream)
    {
        return markOf(manager.loadAnimation(stream, nullptr, false));
    }
    static void mustLoad(IAnimationManager& manager, IURI* uri) { manager.mustLoadAnimation(uri, nullptr, false); }
    static void mustLoad(IAnimationManager& manager, IInStream* stream)
    {
        manager.mustLoadAnimation(stream, nullptr, false);
    }
    static std::optional<uint8_t> mustLoadGlobally(IURI* uri)
    {
        return markOf(mustLoadAnimation(uri, nullptr, false));
    }
};

// Runs the same tests against both managers. Registry hides their different method names and turns
// each answer into a mark, so the tests compare plain numbers.
template <class Registry>
class LoaderRegistry : public testing::Test {
protected:
    // The returned pointer lets a test look at what the loader saw after the manager has used it.
    // The byte count matters for streams only, as a request by URI reads nothing.
    P<CRecordingLoader> addLoader(const std::string& name, EAnswer answer, uint8_t mark = 0, int32_t bytes = 0)
    {
        P<CRecordingLoader> loader = adopt(new CRecordingLoader(name, log, answer, mark, bytes));
        Registry::add(*manager, loader);
        return loader;
    }
    // Each call makes a new stream at the start of the same bytes; the argument settles whether it
    // can be taken back to an earlier place.
    P<CByteInStream> streamOf(CByteInStream::EReset reset)
    {
        return adopt(new CByteInStream(fileBytes, testsupport::uriOf("file:///a.pic"), reset));
    }

    // Declared first and so destroyed last: the global stream manager and system have to be there
    // while the other members are in use.
    loadertest::ScopedMemoryFiles memory;
    // The loaders hold a reference to the log, so it is declared before the manager that keeps
    // them and outlives it.
    Log log;
    P<typename Registry::Manager> manager = Registry::make();
    // No such file has to exist, because the recording loaders only write the URI to the log.
    P<IURI> uri = testsupport::uriOf("file:///a.pic");
    // More bytes than any loader here asks for, so no read is cut short by the end of the stream.
    const std::vector<uint8_t> fileBytes{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
};

using Registries = testing::Types<SImageRegistry, SAnimationRegistry>;
TYPED_TEST_SUITE(LoaderRegistry, Registries);

TYPED_TEST(LoaderRegistry, asksTheNewestLoaderFirstAndTakesTheFirstAnswer)
{
    this->addLoader("first", EAnswer::marked, 1);
    this->addLoader("second", EAnswer::marked, 2);
    this->addLoader("third", EAnswer::none);

    // The third loader is asked first and has no answer, so the second one's 2 wins. The log shows
    // that the first was not asked at all.
    EXPECT_EQ(TypeParam::load(*this->manager, this->uri.get()), 2);
    EXPECT_EQ(this->log, (Log{"third file:///a.pic", "second file:///a.pic"}));
}

TYPED_TEST(LoaderRegistry, answersNullWhenNoLoaderReadsTheSource)
{
    this->addLoader("first", EAnswer::none);
    const P<CByteInStream> stream = this->streamOf(CByteInStream::EReset::offered);

    EXPECT_EQ(TypeParam::load(*this->manager, this->uri.get()), std::nullopt);
    EXPECT_EQ(TypeParam::load(*this->manager, stream.get()), std::nullopt);
}

TYPED_TEST(LoaderRegistry, namesTheSourceInTheMustFormsError)
{
    this->addLoader("first", EAnswer::none);
    const P<CByteInStream> stream = this->streamOf(CByteInStream::EReset::offered);
    // Without a URI the error has no file to name and falls back to the general sentence.
    const P<CByteInStream> anonymous = adopt(new CByteInStream(this->fileBytes, nullptr));

    // Only the unsupported-format error is turned into text. If nothing is thrown, "no error"
    // fails the comparison, and an exception of another type leaves the lambda and fails the test.
    const auto descriptionOf = [](auto mustLoad) {
        try {
            mustLoad();
        } catch (const CFileFormatNotSupportedError& error) {
            return testsupport::utf8(error.getDescription());
        }
        return std::string("no error");
    };
    // The file is named by its native path.
    const std::string named = "The format of file '/a.pic' is not supported.";
    EXPECT_EQ(descriptionOf([&] { TypeParam::mustLoad(*this->manager, this->uri.get()); }), named);
    // The stream carries the same URI as the request above, and the error takes the file's name
    // from it.
    EXPECT_EQ(descriptionOf([&] { TypeParam::mustLoad(*this->manager, stream.get()); }), named);
    EXPECT_EQ(descriptionOf([&] { TypeParam::mustLoad(*this->manager, anonymous.get()); }),
              "The file format is not supported.");
}

TYPED_TEST(LoaderRegistry, letsALoadersErrorEndTheSearch)
{
    this->addLoader("first", EAnswer::marked, 1);
    this->addLoader("second", EAnswer::error);

    EXPECT_THROW(TypeParam::load(*this->manager, this->uri.get()), CError);
    // The older loader would have answered 1. Its absence from the log shows that an error is not
    // treated like a null answer.
    EXPECT_EQ(this->log, (Log{"second file:///a.pic"}));
}

TYPED_TEST(LoaderRegistry, replaysAStreamThatCannotGoBackForEachLoader)
{
    // Added first and therefore asked last. It wants 8 bytes after the newer loader has already
    // taken 5, so bytes 1 to 5 must be replayed and 6 to 8 read on from the source.
    const P<CRecordingLoader> first = this->addLoader("first", EAnswer::marked, 1, 8);
    const P<CRecordingLoader> second = this->addLoader("second", EAnswer::none, 0, 5);
    const P<CByteInStream> stream = this->streamOf(CByteInStream::EReset::refused);

    EXPECT_EQ(TypeParam::load(*this->manager, stream.get()), 1);

    EXPECT_EQ(second->bytesRead, (std::vector<uint8_t>{1, 2, 3, 4, 5}));
    EXPECT_EQ(first->bytesRead, (std::vector<uint8_t>{1, 2, 3, 4, 5, 6, 7, 8}));
    // The loader was given another stream in place of the original. The pointer is only compared,
    // as the stream it names may be gone by now.
    EXPECT_NE(first->streamSeen, stream.get());
}

TYPED_TEST(LoaderRegistry, marksAResettableStreamOnceForAllLoaders)
{
    const P<CRecordingLoader> first = this->addLoader("first", EAnswer::none, 0, 3);
    const P<CRecordingLoader> second = this->addLoader("second", EAnswer::none, 0, 4);
    const P<CRecordingLoader> third = this->addLoader("third", EAnswer::none, 0, 5);
    const P<CByteInStream> stream = this->streamOf(CByteInStream::EReset::offered);

    EXPECT_EQ(TypeParam::load(*this->manager, stream.get()), std::nullopt);

    // One mark at the start serves all three loaders; the stream goes back to it between them.
    EXPECT_EQ(stream->marks, 1);
    for (const P<CRecordingLoader>& loader : {first, second, third}) {
        EXPECT_EQ(loader->streamSeen, stream.get());
        // Each loader reads at least 3 bytes, so front() has something to return, and 1 proves
        // that it began at the start.
        EXPECT_EQ(loader->bytesRead.front(), 1);
    }
    // The last loader's reading is not undone.
    EXPECT_EQ(stream->offset(), 3u);
}

// With one loader nobody reads after it, so there is nothing to replay: it gets the caller's own
// stream, and no mark is set.
TYPED_TEST(LoaderRegistry, neitherWrapsNorMarksForASingleLoader)
{
    const P<CRecordingLoader> only = this->addLoader("only", EAnswer::none, 0, 2);
    const P<CByteInStream> forward = this->streamOf(CByteInStream::EReset::refused);
    const P<CByteInStream> resettable = this->streamOf(CByteInStream::EReset::offered);

    TypeParam::load(*this->manager, forward.get());
    EXPECT_EQ(only->streamSeen, forward.get());
    TypeParam::load(*this->manager, resettable.get());
    EXPECT_EQ(resettable->marks, 0);
}

TYPED_TEST(LoaderRegistry, removesALoader)
{
    const P<CRecordingLoader> first = this->addLoader("first", EAnswer::marked, 1);
    const P<CRecordingLoader> second = this->addLoader("second", EAnswer::marked, 2);

    EXPECT_TRUE(TypeParam::remove(*this->manager, second.get()));
    // Removing it again answers false, and the older loader then gives the answer.
    EXPECT_FALSE(TypeParam::remove(*this->manager, second.get()));

    EXPECT_EQ(TypeParam::load(*this->manager, this->uri.get()), 1);
}

TYPED_TEST(LoaderRegistry, refusesNullArguments)
{
    // The casts pick the overload, as a bare nullptr would fit both. No loader has been added, so
    // the refusal does not depend on one being asked.
    EXPECT_THROW(TypeParam::load(*this->manager, static_cast<IURI*>(nullptr)), CInvalidArgError);
    EXPECT_THROW(TypeParam::load(*this->manager, static_cast<IInStream*>(nullptr)), CInvalidArgError);
}

TYPED_TEST(LoaderRegistry, loadsThroughTheGlobalManagerWhileThereIsOne)
{
    // Relies on no earlier test having left a global manager behind.
    EXPECT_THROW(TypeParam::mustLoadGlobally(this->uri.get()), CError);

    this->addLoader("first", EAnswer::marked, 1);
    TypeParam::global() = this->manager;
    EXPECT_EQ(TypeParam::mustLoadGlobally(this->uri.get()), 1);
    // The global pointer shares the fixture's manager and would keep its loaders alive beyond the
    // log they refer to.
    TypeParam::global() = nullptr;
}

TEST(ImageManager, loadsThroughTheGlobalManagerOrAnswersNull)
{
    Log log;
    imageManager = adopt<IImageManager>(new CImageManager);
    imageManager->addLoader(adopt(new CRecordingLoader("first", log, EAnswer::none)));

    // The plain form answers null when no loader reads the source; the must form turns the same
    // outcome into an error.
    EXPECT_FALSE(loadImage(testsupport::uriOf("file:///a.pic").get(), nullptr, false));
    EXPECT_THROW(mustLoadImage(testsupport::uriOf("file:///a.pic").get(), nullptr, false),
                 CFileFormatNotSupportedError);
    // Cleared before the local log goes out of scope, since the loader in the manager refers to
    // it.
    imageManager = nullptr;
    // A missing manager is an error even for the form that otherwise answers null.
    EXPECT_THROW(loadImage(testsupport::uriOf("file:///a.pic").get(), nullptr, false), CError);
}

}
