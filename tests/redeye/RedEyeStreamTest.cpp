// The redo and undo streams: their exact bytes, applying them, and streams
// that are foreign, damaged or cut short.
#include "redeye/CImageModifier.h"

#include "RedEyeTestSupport.h"
#include "korvo/Errors.h"
#include "support/ErrorText.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

using namespace imgu;
using namespace redeyetest;

namespace {

// Little-endian values, as the streams hold them.
struct SBytes {
    // Shifts an unsigned copy, so negative values have defined bits too, and appends the low byte
    // first: 28 becomes 1C 00 00 00 and -1 four bytes FF. Each method returns the object itself,
    // so a stream can be written as one chain in file order.
    SBytes& int32(int32_t value)
    {
        for (int i = 0; i < 4; ++i)
            bytes.push_back(static_cast<uint8_t>(static_cast<uint32_t>(value) >> (8 * i)));
        return *this;
    }
    SBytes& word(uint32_t value) { return int32(static_cast<int32_t>(value)); }
    // Copies the double's bit pattern through memcpy, which avoids an aliasing cast, and appends
    // its eight bytes low byte first. The expected bytes are therefore exact, with no tolerance
    // for a number that is merely close.
    SBytes& real(double value)
    {
        uint64_t bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        for (int i = 0; i < 8; ++i)
            bytes.push_back(static_cast<uint8_t>(bits >> (8 * i)));
        return *this;
    }
    // Appends the characters alone, without length or terminator; the caller writes the length
    // with int32 beforehand.
    SBytes& text(const std::string& value)
    {
        bytes.insert(bytes.end(), value.begin(), value.end());
        return *this;
    }

    std::vector<uint8_t> bytes;
};

// Overwrites four bytes in place, low byte first, so the fields behind them keep their offsets.
// The vector must already hold at least at + 4 bytes.
void setInt32(std::vector<uint8_t>& bytes, size_t at, int32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + size_t(i)] = static_cast<uint8_t>(static_cast<uint32_t>(value) >> (8 * i));
}

// Every pixel a different word.
korvo::P<korvo::gui::IRGBAImage> countingPicture(int32_t width, int32_t height)
{
    korvo::P<korvo::gui::IRGBAImage> picture = pictureOf(width, height);
    const SPixelPlane plane = planeOf(*picture);
    for (int32_t y = 0; y < height; ++y) {
        // x fills bits 4 to 11 and y the bits from 12 up, so (5, 4) becomes 0xFF004053. Words stay
        // different only up to 256 columns: (256, 0) would equal (0, 1).
        for (int32_t x = 0; x < width; ++x)
            plane.setWord(x, y, 0xFF000000u | uint32_t(y) << 12 | uint32_t(x) << 4 | 0x3);
    }
    return picture;
}

class RedEyeStreams : public testing::Test {
protected:
    // As a member of the base fixture it exists before a derived fixture's constructor runs and
    // outlives that fixture's members, so HostileStreams can already create pictures and write
    // streams while it is being constructed.
    ScopedRedEyeServices m_services;
};

TEST_F(RedEyeStreams, holdTheRoundedRowsOfTheCircleExactly)
{
    const korvo::P<korvo::gui::IRGBAImage> picture = countingPicture(20, 20);
    const SPixelPlane plane = planeOf(*picture);
    plane.setWord(10, 10, 0xFFC86432u); // red 200, green 100, blue 50
    plane.setWord(11, 10, 0xFF0A141Eu);
    // Taken after the two pixels are set, because it serves both as the proof that writing streams
    // leaves the picture alone and as the base of the expected result below.
    const std::vector<uint8_t> before = bytesOf(*picture);
    const RemoverPointer remover = newRemover();
    remover->init(picture.get());
    remover->writeCircleUndoRedo(10.2, 10.2, 0.4, m_services.uri("redo").get(), m_services.uri("undo").get());
    EXPECT_EQ(bytesOf(*picture), before);

    // Row 10 covers x 10 and 11; row 11 (rounded distance 1) nothing. Pixel
    // (10, 10) lies 0.28 from the centre (t^2 = 0.5), (11, 10) 0.82.
    const auto stream = [](const char* header, uint32_t firstWord) {
        // The fields before the records take 88 bytes: 4 + 28 for the header, 4 for the 1, 24 for
        // the circle, 8 for the picture size, 16 for the four bounds and 4 for the word count. The
        // count of 6 covers (10, 2) with two pixel words and the empty record (0, 0). The lambda
        // returns a vector by value, so the bytes are copied before the temporary builder ends.
        return SBytes()
            .int32(28)
            .text(header)
            .int32(1)
            .real(10.2)
            .real(10.2)
            .real(0.4)
            .int32(20)
            .int32(20)
            .int32(10)
            .int32(11)
            .int32(10)
            .int32(11)
            .int32(6)
            .int32(10)
            .int32(2)
            .word(firstWord)
            .word(0xFF0A141Eu)
            .int32(0)
            .int32(0)
            .bytes;
    };
    // Redo holds the corrected word and undo the original. With t^2 = 0.5, red 200 and blue 50
    // have both moved half way to green 100, giving 150 (0x96) and 75 (0x4B). Pixel (11, 10) is
    // part of the record but outside the radius, so its word is the same in both streams.
    EXPECT_EQ(m_services.bytes("redo"), stream("Quillomar RedoStream RedEyes", 0xFF96644Bu));
    EXPECT_EQ(m_services.bytes("undo"), stream("Quillomar UndoStream RedEyes", 0xFFC86432u));

    // The same correction in place changes that one pixel.
    remover->removeRedEyeInCircle(picture.get(), 10.2, 10.2, 0.4);
    std::vector<uint8_t> expected = before;
    // Byte index of pixel (10, 10) in rows of 20 pixels with 4 bytes each: 840. The low byte of a
    // word comes first, so blue is at the index itself and red two bytes further on.
    const size_t at = (10 * 20 + 10) * 4;
    expected[at + 2] = 150;
    expected[at] = 75;
    EXPECT_EQ(bytesOf(*picture), expected);
}

// Regression: a radius of 0 turned 0 / 0 into the corrected bytes.
TEST_F(RedEyeStreams, ofARadiusOfZeroHoldTheUnchangedPixel)
{
    const korvo::P<korvo::gui::IRGBAImage> picture = countingPicture(20, 20);
    const std::vector<uint8_t> before = bytesOf(*picture);
    const RemoverPointer remover = newRemover();
    remover->init(picture.get());
    remover->writeCircleUndoRedo(7.0, 5.0, 0.0, m_services.uri("redo").get(), m_services.uri("undo").get());
    remover->removeRedEyeInCircle(picture.get(), 7.0, 5.0, 0.0);
    EXPECT_EQ(bytesOf(*picture), before);
    const std::vector<uint8_t> redo = m_services.bytes("redo");
    const std::vector<uint8_t> undo = m_services.bytes("undo");
    // 88 bytes up to the records, then one record of three words: start 7, count 1 and the pixel.
    ASSERT_EQ(redo.size(), 88u + 3 * 4);
    // Starts at byte 84 to include the word count, hence the leading 3 in the expected bytes.
    const std::vector<uint8_t> records(redo.begin() + 84, redo.end());
    EXPECT_EQ(records, SBytes().int32(3).int32(7).int32(1).word(planeOf(*picture).word(7, 5)).bytes);
    // The header texts differ within the first 32 bytes; everything behind them must be the same,
    // as no pixel changes.
    EXPECT_TRUE(std::equal(redo.begin() + 32, redo.end(), undo.begin() + 32));
}

TEST_F(RedEyeStreams, redoThenUndoGivesThePictureBack)
{
    const korvo::P<korvo::gui::IRGBAImage> picture = countingPicture(30, 20);
    const std::vector<uint8_t> before = bytesOf(*picture);
    const RemoverPointer remover = newRemover();
    remover->init(picture.get());
    // The circle reaches past the left edge (1.5 - 6.2 is below 0) and past the bottom (18.7 + 6.2
    // is above 19), so the records have to be clipped to the picture.
    remover->writeCircleUndoRedo(1.5, 18.7, 6.2, m_services.uri("redo").get(), m_services.uri("undo").get());

    const korvo::P<korvo::gui::IRGBAImage> redone =
        remover->handleUndoRedo(picture.get(), m_services.uri("redo").get());
    EXPECT_EQ(bytesOf(*picture), before);
    // Without this check, streams that change nothing would pass the whole round trip.
    EXPECT_NE(bytesOf(*redone), before);
    // Corrects the original in place only now, after redo has been applied to the unchanged
    // picture; both ways must give the same bytes.
    remover->removeRedEyeInCircle(picture.get(), 1.5, 18.7, 6.2);
    EXPECT_EQ(bytesOf(*redone), bytesOf(*picture));

    const korvo::P<korvo::gui::IRGBAImage> undone =
        remover->handleUndoRedo(redone.get(), m_services.uri("undo").get());
    EXPECT_EQ(bytesOf(*undone), before);
}

// The redo stream of the circle (2, 2, 1.5) of a 6 x 5 picture: rows 1 to 4
// with the records (1, 3), (1, 4), (1, 3) and (0, 0), 18 words from byte 88.
class HostileStreams : public RedEyeStreams {
protected:
    // The picture is handed over as a const plane, so only the two streams are produced here. The
    // 18 words are four record heads of two words each plus 3 + 4 + 3 pixels, which makes a stream
    // of 88 + 72 = 160 bytes.
    HostileStreams()
    {
        m_picture = countingPicture(6, 5);
        CImageModifier::correctRedEye(constPlaneOf(*m_picture), {0, 0, 6, 5}, nullptr, 0, 0,
                                      m_services.uri("redo").get(), m_services.uri("undo").get(), 2.0, 2.0, 1.5);
        m_valid = m_services.bytes("redo");
        m_before = bytesOf(*m_picture);
    }

    // Applies the bytes as a stream: "" when nothing was thrown, else the
    // error's description.
    std::string apply(const std::vector<uint8_t>& bytes)
    {
        m_services.files->setFile("stream", bytes);
        // Works directly on m_picture, so a stream that applies leaves it changed for the rest of
        // the test. Exceptions that are not a CError are not caught and fail the test.
        try {
            CImageModifier::handleUndoRedo(planeOf(*m_picture), m_services.uri("stream").get());
        } catch (const korvo::CError& error) {
            return testsupport::utf8(error.getDescription());
        }
        return {};
    }

    korvo::P<korvo::gui::IRGBAImage> m_picture;
    std::vector<uint8_t> m_valid;
    std::vector<uint8_t> m_before;
};

// Compared as whole texts, so a change of the wording in CImageModifier has to be repeated here.
constexpr const char* damaged = "CImageModifier::handleUndoRedo - damaged Stream";
constexpr const char* otherSize = "CImageModifier::handleUndoRedo - Stream of another Image size";

// One way to spoil the valid stream: change edits a fresh copy of it, and error is what apply must
// then return.
struct SHostileCase {
    const char* name;
    std::function<void(std::vector<uint8_t>&)> change;
    const char* error; // "" for a stream that is ignored
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// SHostileCase; otherwise a failure would print the struct's raw bytes.
void PrintTo(const SHostileCase& c, std::ostream* os)
{
    *os << c.name;
}

// The offsets follow the layout above: 60 and 64 hold the picture size, 76 and 80 the first and
// last row, 84 the word count, 88 and 92 the start and count of the first record. A start of 4
// with the count 3 ends at 7 in a row of 6 pixels, and a last row of 5 lies below the rows 0 to 4.
const SHostileCase hostileCases[] = {
    {"another header text", [](std::vector<uint8_t>& b) { b[14] = 'X'; }, ""},
    {"another header length", [](std::vector<uint8_t>& b) { b[0] = 27; }, ""},
    {"a negative header length", [](std::vector<uint8_t>& b) { b[3] = 0x80; }, ""},
    {"no bytes", [](std::vector<uint8_t>& b) { b.clear(); }, ""},
    {"a wider picture", [](std::vector<uint8_t>& b) { setInt32(b, 60, 7); }, otherSize},
    {"a narrower picture", [](std::vector<uint8_t>& b) { setInt32(b, 60, 5); }, otherSize},
    {"a higher picture", [](std::vector<uint8_t>& b) { setInt32(b, 64, 6); }, otherSize},
    {"a record past the row's end", [](std::vector<uint8_t>& b) { setInt32(b, 88, 4); }, damaged},
    {"a record before the row's start", [](std::vector<uint8_t>& b) { setInt32(b, 88, -1); }, damaged},
    {"a negative count", [](std::vector<uint8_t>& b) { setInt32(b, 92, -1); }, damaged},
    {"a count past the words", [](std::vector<uint8_t>& b) { setInt32(b, 92, 100); }, damaged},
    {"a last row below the picture", [](std::vector<uint8_t>& b) { setInt32(b, 80, 5); }, damaged},
    {"a first row above the picture", [](std::vector<uint8_t>& b) { setInt32(b, 76, -1); }, damaged},
    {"fewer words than the records", [](std::vector<uint8_t>& b) { setInt32(b, 84, 17); }, damaged},
    {"more words than the records",
     [](std::vector<uint8_t>& b) {
         // The stream grows by two words to match the count of 20, so the only thing wrong is that
         // the records use up just 18 of them.
         setInt32(b, 84, 20);
         b.resize(b.size() + 8);
     },
     damaged},
    {"more words than the stream", [](std::vector<uint8_t>& b) { setInt32(b, 84, 19); }, damaged},
    {"a huge word count", [](std::vector<uint8_t>& b) { setInt32(b, 84, 0x7FFFFFFF); }, damaged},
    {"a negative word count", [](std::vector<uint8_t>& b) { setInt32(b, 84, -4); }, damaged},
};

// Adds only the parameter interface, because HostileStreams already derives from testing::Test and
// TestWithParam would bring in that base a second time.
class HostileStream : public HostileStreams, public testing::WithParamInterface<SHostileCase> {};

TEST_P(HostileStream, changesNoPixel)
{
    std::vector<uint8_t> bytes = m_valid;
    GetParam().change(bytes);
    EXPECT_EQ(apply(bytes), GetParam().error);
    EXPECT_EQ(bytesOf(*m_picture), m_before);
}

// caseName turns every character other than a letter or digit into an underscore, so the names in
// the table must still differ after that.
INSTANTIATE_TEST_SUITE_P(Cases, HostileStream, testing::ValuesIn(hostileCases), caseName<SHostileCase>);

// Guards the other tests of this fixture: if the unspoiled stream did not apply, "changes no
// pixel" would prove nothing.
TEST_F(HostileStreams, theValidStreamApplies)
{
    EXPECT_EQ(apply(m_valid), "");
    EXPECT_NE(bytesOf(*m_picture), m_before);
}

// Regression: a stream cut short was read on with zeros for the missing
// numbers and words.
TEST_F(HostileStreams, aStreamCutShortIsDamagedOrIgnoredAndChangesNoPixel)
{
    // Tries each length from 0 to 159. The header ends at byte 32, so a cut of 31 bytes is ignored
    // while one of exactly 32 has a full header but no fields and counts as damaged.
    for (size_t length = 0; length < m_valid.size(); ++length) {
        SCOPED_TRACE(length);
        const std::vector<uint8_t> cut(m_valid.begin(), m_valid.begin() + std::ptrdiff_t(length));
        // Too short for the header: no stream of ours.
        EXPECT_EQ(apply(cut), length < 32 ? "" : damaged);
        // Stops at the first length that changes a pixel, since the picture is shared by all
        // rounds and the later ones would fail as well.
        ASSERT_EQ(bytesOf(*m_picture), m_before);
    }
}

// An input stream over bytes that fails with a stream error from the given
// position on, as a disk may.
class CFailingStream : public korvo::CObject, public korvo::IInStream {
public:
    CFailingStream(std::vector<uint8_t> bytes, int64_t failAt) : m_bytes(std::move(bytes)), m_failAt(failAt) {}

    int64_t getPosition() override { return m_position; }
    int64_t getSize() override { return int64_t(m_bytes.size()); }
    bool isClosed() override { return m_closed; }
    void close() override { m_closed = true; }
    korvo::P<korvo::IURI> getURI() override { return nullptr; }
    // Turns a short read into an end-of-stream error; a stream error from read passes through
    // unchanged.
    void readFully(uint8_t* buffer, int32_t count) override
    {
        if (read(buffer, count) < count)
            throw korvo::CEndOfStreamError();
    }
    int32_t read(uint8_t* buffer, int32_t count) override
    {
        // A read that would cross the limit fails as a whole: no byte is copied and the position
        // stays. With the limit at 100, four bytes at 96 still succeed, while eight bytes there
        // throw.
        if (m_position + count > m_failAt)
            throw korvo::CStreamError(korvo::String("The disk failed."));
        const int32_t n = int32_t(std::min<int64_t>(count, int64_t(m_bytes.size()) - m_position));
        std::memcpy(buffer, m_bytes.data() + m_position, size_t(n));
        m_position += n;
        return n;
    }
    int32_t readAvailable(uint8_t* buffer, int32_t count) override { return read(buffer, count); }
    // Skipping moves only the position and does not test the limit, so a failure shows at the next
    // read.
    void skipFully(int32_t count) override { m_position += count; }
    int32_t skip(int32_t count) override
    {
        m_position += count;
        return count;
    }
    int32_t skipAvailable(int32_t count) override { return skip(count); }
    bool isAtEnd() override { return m_position >= int64_t(m_bytes.size()); }

private:
    std::vector<uint8_t> m_bytes;
    int64_t m_failAt;
    int64_t m_position = 0;
    bool m_closed = false;
};

// Serves "failing:" URIs with a failing stream.
class CFailingStreamFactory : public korvo::CStreamFactoryBase {
public:
    CFailingStreamFactory(std::vector<uint8_t> bytes, int64_t failAt) : m_bytes(std::move(bytes)), m_failAt(failAt)
    {
    }

    // Each opening gets a new stream with its own copy of the bytes, starting at position 0. Other
    // schemes get null, which leaves the "memory:" URIs to their own factory.
    korvo::P<korvo::IInStream> tryOpenInStream(korvo::IURI* uri, uint32_t) override
    {
        if (!uri->hasScheme(korvo::String("failing")))
            return nullptr;
        return korvo::adopt<korvo::IInStream>(new CFailingStream(m_bytes, m_failAt));
    }
    // This and the remaining overrides answer null: the factory serves plain input streams only.
    korvo::P<korvo::IResetableInStream> tryOpenResetableInStream(korvo::IURI*, uint32_t) override { return nullptr; }
    korvo::P<korvo::ISeekableInStream> tryOpenSeekableInStream(korvo::IURI*, uint32_t) override { return nullptr; }
    korvo::P<korvo::IOutStream> tryOpenOutStream(korvo::IURI*, uint32_t, korvo::EOpenMode) override
    {
        return nullptr;
    }
    korvo::P<korvo::IResetableOutStream> tryOpenResetableOutStream(korvo::IURI*, uint32_t, korvo::EOpenMode) override
    {
        return nullptr;
    }
    korvo::P<korvo::ISeekableOutStream> tryOpenSeekableOutStream(korvo::IURI*, uint32_t, korvo::EOpenMode) override
    {
        return nullptr;
    }
    korvo::P<korvo::IIOStream> tryOpenIOStream(korvo::IURI*, uint32_t, korvo::EOpenMode) override { return nullptr; }
    korvo::P<korvo::IResetableIOStream> tryOpenResetableIOStream(korvo::IURI*, uint32_t, korvo::EOpenMode) override
    {
        return nullptr;
    }
    korvo::P<korvo::ISeekableIOStream> tryOpenSeekableIOStream(korvo::IURI*, uint32_t, korvo::EOpenMode) override
    {
        return nullptr;
    }

private:
    std::vector<uint8_t> m_bytes;
    int64_t m_failAt;
};

// Regression: a read error was turned into zeros and the stream applied.
TEST_F(HostileStreams, aReadErrorPassesThroughAndChangesNoPixel)
{
    // The limit of 100 lies behind the 88 bytes of fields and inside the words, so the fields are
    // readable and the error comes amid the records. The factory is added to the manager that
    // m_services set up for this test, and the global pointer is cleared when the test ends.
    korvo::IStreamManager::global->addStreamFactory(korvo::adopt(new CFailingStreamFactory(m_valid, 100)));
    const korvo::P<korvo::IURI> failing = korvo::createURI(korvo::String("failing:redo"));
    // The type and text must be those thrown by the stream itself, not the "damaged" error that a
    // short stream gives.
    EXPECT_EQ(testsupport::errorText<korvo::CStreamError>(
                  [&] { CImageModifier::handleUndoRedo(planeOf(*m_picture), failing.get()); }),
              "The disk failed.");
    EXPECT_EQ(bytesOf(*m_picture), m_before);
}

TEST_F(HostileStreams, aMissingStreamIsAnError)
{
    // A URI without a file keeps the specific file error, whereas a null URI is reported by
    // handleUndoRedo with its own message.
    EXPECT_THROW(CImageModifier::handleUndoRedo(planeOf(*m_picture), m_services.uri("missing").get()),
                 korvo::CFileNotFoundError);
    EXPECT_EQ(
        testsupport::errorText<korvo::CError>([&] { CImageModifier::handleUndoRedo(planeOf(*m_picture), nullptr); }),
        "CImageModifier::handleUndoRedo - missing input Stream");
    EXPECT_EQ(bytesOf(*m_picture), m_before);
}

TEST_F(HostileStreams, theRemoverReturnsACopyAndNeverChangesThePicture)
{
    const RemoverPointer remover = newRemover();
    std::vector<uint8_t> bytes = m_valid;
    // Moves the first record's start to 4, the same damage as in the case of a record past the
    // row's end.
    setInt32(bytes, 88, 4);
    m_services.files->setFile("stream", bytes);
    EXPECT_EQ(testsupport::errorText<korvo::CError>(
                  [&] { remover->handleUndoRedo(m_picture.get(), m_services.uri("stream").get()); }),
              damaged);
    // The same remover then applies the valid stream, so a damaged one must not leave it unusable.
    m_services.files->setFile("stream", m_valid);
    const korvo::P<korvo::gui::IRGBAImage> result =
        remover->handleUndoRedo(m_picture.get(), m_services.uri("stream").get());
    EXPECT_NE(result.get(), m_picture.get());
    EXPECT_NE(bytesOf(*result), m_before);
    EXPECT_EQ(bytesOf(*m_picture), m_before);
}

}
