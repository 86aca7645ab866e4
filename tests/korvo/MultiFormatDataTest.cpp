/*
 * Checks a container that holds one object under several named formats, and the two functions that
 * build such containers for URIs. Format names come back as an enumeration, which a helper drains
 * into a vector so that contents and order can be compared at once. Object identity and a
 * live-object counter show which object is stored and when it is freed.
 */
#include "korvo/MultiFormatData.h"

#include "korvo/Errors.h"
#include "korvo/LiveObjectCounter.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace korvo;

namespace {

// Reads the enumeration to its end, so the same enumerator yields nothing more afterwards. Each
// name is converted to wide characters, and its byte length is halved because a UTF-16 unit takes
// two bytes.
std::vector<std::u16string> namesOf(P<IConstEnum> names)
{
    std::vector<std::u16string> result;
    while (names->hasMoreElements()) {
        const P<IString> name = nextAs<IString>(names);
        // This local keeps the converted string alive while its buffer is copied on the next
        // lines.
        const String wide = String(name).toWChar();
        result.emplace_back(reinterpret_cast<const char16_t*>(wide->getData()),
                            static_cast<size_t>(wide->byteLength()) / 2);
    }
    return result;
}

}

TEST(MultiFormatData, formatsKeepTheOrderOfTheirFirstSetting)
{
    const P<CMultiFormatData> data = adopt(new CMultiFormatData(String("picture")));
    const P<IBase> first = adopt(new korvotest::CCounted);
    const P<IBase> second = adopt(new korvotest::CCounted);
    const P<IBase> third = adopt(new korvotest::CCounted);
    data->setData(String("rgba"), first);
    data->setData(String("thumbnail"), second);
    // Setting a known format again swaps the object but keeps its place: "rgba" stays ahead of
    // "thumbnail" and now yields the third object.
    data->setData(String("rgba"), third);

    EXPECT_TRUE(data->getContentType() == String("picture"));
    EXPECT_EQ(namesOf(data->getFormats()), (std::vector<std::u16string>{u"rgba", u"thumbnail"}));
    EXPECT_EQ(data->getData(String("rgba")).get(), third.get());
    EXPECT_TRUE(data->hasFormat(String("thumbnail")));
    // Format names are matched by exact case.
    EXPECT_FALSE(data->hasFormat(String("Thumbnail")));
    EXPECT_EQ(data->getData(String("missing")), nullptr);

    const CMultiFormatData& constant = *data;
    EXPECT_EQ(constant.getData(String("thumbnail")).get(), second.get());
    EXPECT_EQ(constant.getData(String("missing")), nullptr);
}

TEST(MultiFormatData, releasesItsObjects)
{
    const int before = korvotest::CCounted::alive;
    {
        const P<CMultiFormatData> data = adopt(new CMultiFormatData(String("x")));
        // The temporary pointer is gone after this statement, so the object counted next is kept
        // alive by the container alone.
        data->setData(String("a"), adopt(new korvotest::CCounted));
        EXPECT_EQ(korvotest::CCounted::alive, before + 1);
    }
    EXPECT_EQ(korvotest::CCounted::alive, before);
}

TEST(MultiFormatData, emptyFormatOrNullObjectIsRefused)
{
    const P<CMultiFormatData> data = adopt(new CMultiFormatData(String("x")));
    EXPECT_THROW(data->setData(String(""), adopt(new korvotest::CCounted)), CInvalidArgError);
    EXPECT_THROW(data->setData(String("a"), nullptr), CInvalidArgError);
    // A refused call must leave no entry behind.
    EXPECT_FALSE(data->getFormats()->hasMoreElements());
}

TEST(MultiFormatData, uriDataHoldsTheTextAsString)
{
    const P<CMultiFormatData> data = createURIData(String("file:///tmp/a.jpg"));
    EXPECT_TRUE(data->getContentType() == String("uri"));
    EXPECT_EQ(namesOf(data->getFormats()), (std::vector<std::u16string>{u"string"}));
    // A borrowed pointer: it stays valid because the container still holds the text object.
    const auto* text = dynamic_cast<IString*>(data->getData(String("string")).get());
    ASSERT_NE(text, nullptr);
    EXPECT_TRUE(String(const_cast<IString*>(text)) == String("file:///tmp/a.jpg"));
}

TEST(MultiFormatData, multipleURIsAddStringOnlyForOne)
{
    struct Case {
        std::vector<const char*> uris;
        std::vector<std::u16string> formats;
    };
    // "stringEnum" is offered for every count, even none, while "string" follows it only for
    // exactly one URI. Two URIs therefore give one format, one URI gives two, and an empty list
    // gives one.
    const Case cases[] = {
        {{"file:///a", "file:///b"}, {u"stringEnum"}},
        {{"file:///a"}, {u"stringEnum", u"string"}},
        {{}, {u"stringEnum"}},
    };
    for (const Case& c : cases) {
        // The counts 2, 1 and 0 differ, so the number alone tells which case failed.
        SCOPED_TRACE(c.uris.size());
        TSimpleArray<String> texts;
        for (const char* uri : c.uris)
            texts.add(String(uri));
        const P<CMultiFormatData> data = createMultipleURIsData(texts);
        EXPECT_TRUE(data->getContentType() == String("multipleURIs"));
        EXPECT_EQ(namesOf(data->getFormats()), c.formats);
        const P<IConstEnum> uris(dynamic_cast<IConstEnum*>(data->getData(String("stringEnum")).get()));
        ASSERT_NE(uris, nullptr);
        std::vector<std::u16string> expected;
        // Widens each char to one UTF-16 unit, which holds because these URIs are plain ASCII.
        for (const char* uri : c.uris)
            expected.emplace_back(std::u16string(uri, uri + std::char_traits<char>::length(uri)));
        EXPECT_EQ(namesOf(uris), expected);
    }
}
