/*
 * Turns a face name, height, style and smoothing mode into a GDI font wrapped as an IFont, or
 * throws an error that names the face. The two unnamed parameters have no effect.
 */
#include "korvo/gui/native/draw/FontFactory.h"

#include "korvo/Errors.h"
#include "korvo/StringLocalizer.h"
#include "korvo/gui/native/draw/Win32Font.h"
#include "korvo/windows/WideText.h"

#include <algorithm>

namespace korvo::gui::win32 {

P<IFont> CFontFactory::createFont(const String& faceName, int32_t height, int32_t style, int32_t antialiasMode,
                                  int32_t, int32_t)
{
    LOGFONTW description{};
    description.lfHeight = height;
    applyFontStyle(description, style);
    description.lfCharSet = DEFAULT_CHARSET;
    description.lfOutPrecision = OUT_TT_PRECIS;
    // Modes other than on and off leave the smoothing to the system.
    description.lfQuality = antialiasMode == fontAntialiasOn ? ANTIALIASED_QUALITY
        : antialiasMode == fontAntialiasOff                  ? NONANTIALIASED_QUALITY
                                                             : DEFAULT_QUALITY;
    const std::u16string face = korvo::win32::wideTextOf(faceName);
    // At most 31 units are copied, and copy() adds no terminator: the zeroed structure supplies
    // it. A longer name is cut, while the error below shows it whole.
    face.copy(description.lfFaceName, std::min<size_t>(face.size(), LF_FACESIZE - 1));
    HFONT font = CreateFontIndirectW(&description);
    if (!font)
        throw CError(localize(String::fromLatin1Literal("korvo.gui.win32.CFont.createFont"),
                              String::fromLatin1Literal("Error creating font '%NAME%'."))
                         .replace(String::fromLatin1Literal("%NAME%"), faceName));
    return adopt(new CFont(font, nullptr, true));
}

}
