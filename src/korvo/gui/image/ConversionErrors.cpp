/*
 * Builds the texts that go into CImageConversionError. Localised templates carry placeholders,
 * which are filled in after the translation has been looked up, so a translation may order them as
 * its language needs.
 */
#include "ConversionErrors.h"

#include "korvo/StringLocalizer.h"

namespace korvo::gui {

namespace {

// A null format gets a readable text, so an error can still be reported when the source or the
// wanted format is missing.
String formatText(const IPixelFormat* format)
{
    return format ? format->toString() : String::fromLatin1Literal("no format");
}

}

String conversionDetails(const char* key, const char* defaultText, const IImageScan* source,
                         const IPixelFormat* format)
{
    // The format is held in a local pointer because formatText below gets just the raw pointer.
    const P<IPixelFormat> sourceFormat = source ? source->getPixelFormat() : nullptr;
    return localize(String::fromLatin1Literal(key), String::fromLatin1Literal(defaultText))
        .replace(String::fromLatin1Literal("%SOURCE%"), formatText(sourceFormat.get()))
        .replace(String::fromLatin1Literal("%DEST%"), formatText(format));
}

// A scan that stops after 3 of 10 lines gives, in the default text, "the scan ended after 3 of 10
// lines".
CImageConversionError scanEndedError(int32_t linesRead, int32_t linesExpected)
{
    return CImageConversionError(
        localize(String::fromLatin1Literal("korvo.gui.ScanEndedEarly"),
                 String::fromLatin1Literal("the scan ended after %LINES% of %HEIGHT% lines"))
            .replace(String::fromLatin1Literal("%LINES%"), String::fromInt(linesRead))
            .replace(String::fromLatin1Literal("%HEIGHT%"), String::fromInt(linesExpected)));
}

}
