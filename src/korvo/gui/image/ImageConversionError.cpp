/*
 * Defines the error for failed image conversions, whose message is fully built before the CError
 * base is constructed.
 */
#include "korvo/gui/image/ImageConversionError.h"

#include "korvo/StringLocalizer.h"

namespace korvo::gui {

namespace {

String description(const String& details)
{
    // A null details string selects a sentence of its own, which avoids a message with empty
    // brackets.
    if (details.isNull())
        return localize(String::fromLatin1Literal("korvo.gui.CImageConversionError.Desc.NoDetails"),
                        String::fromLatin1Literal("Error converting image data."));
    return localize(String::fromLatin1Literal("korvo.gui.CImageConversionError.Desc"),
                    String::fromLatin1Literal("Error converting image data (%DETAILS%)."))
        .replace(String::fromLatin1Literal("%DETAILS%"), details);
}

}

CImageConversionError::CImageConversionError(const String& details) : CError(description(details))
{
}

P<CException> CImageConversionError::clone() const
{
    // The copy takes over the finished message; building it anew from that message would wrap the
    // text in the sentence a second time.
    return adopt<CException>(new CImageConversionError(*this));
}

}
