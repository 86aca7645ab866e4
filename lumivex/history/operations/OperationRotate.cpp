#include "lumivex/history/operations/OperationRotate.h"

#include "lumivex/history/operations/OperationElement.h"
#include "lumivex/history/operations/OperationTools.h"
#include "lumivex/image/QuarterTurn.h"
#include "lumivex/util/XmlNumbers.h"

#include "korvo/Cast.h"
#include "korvo/Errors.h"
#include "korvo/StringLocalizer.h"
#include "korvo/gui/image/RGBAImage.h"

#include <cmath>
#include <limits>
#include <wx/xml/xml.h>

namespace lvx {

using korvo::P;
using korvo::gui::IImage;
using korvo::gui::IRGBAImage;

namespace {

// Clockwise quarter turns (0 .. 3) of an angle that is a whole multiple of
// 90 degrees; -1 for any other angle.
int32_t quarterTurnsOf(double angle)
{
    if (std::fmod(angle, 90) != 0)
        return -1;
    return static_cast<int32_t>(std::fmod(std::fmod(angle, 360) + 360, 360) / 90);
}

// Bytes blue, green, red, alpha: the layout of the picture tools' bitmaps.
bool hasBitmapLayout(const korvo::gui::IRGBAPixelFormat& format)
{
    return format.getBitsPerPixel() == 32 && format.getRedBits() == 8 && format.getRedShift() == 16
        && format.getGreenBits() == 8 && format.getGreenShift() == 8 && format.getBlueBits() == 8
        && format.getBlueShift() == 0 && format.getAlphaBits() == 8 && format.getAlphaShift() == 24;
}

// The picture turned by a quarter-turn copy, with the pixels the picture
// tools' turn gives: full alpha when the picture is opaque, not marked
// opaque. Null for another angle or layout.
P<IImage> quarterTurned(IImage& picture, double angle)
{
    const int32_t quarters = quarterTurnsOf(angle);
    const auto* source = korvo::cast<IRGBAImage>(&picture);
    if (quarters < 0 || !source || !hasBitmapLayout(*source->getRGBAPixelFormat()))
        return nullptr;
    constexpr uint32_t fullAlpha = 0xFF000000u;
    return quarterTurnedCopy(*source, quarters, picture.isOpaque() ? fullAlpha : 0);
}

}

korvo::String COperationRotate::getUndoDescription()
{
    return korvo::localize(korvo::String("lvx.OperationRotate.redoUndodescription"), korvo::String("Rotate"));
}

korvo::String COperationRotate::getRedoDescription()
{
    return getUndoDescription();
}

P<IImage> COperationRotate::apply(IImage& picture)
{
    return rotated(picture, m_angle);
}

P<IImage> COperationRotate::revert(IImage& picture)
{
    return rotated(picture, -static_cast<double>(m_angle));
}

P<IImage> COperationRotate::rotated(IImage& picture, double angle)
{
    if (P<IImage> turned = quarterTurned(picture, angle))
        return turned;
    P<IImage> result = operationImageTools().rotateImage(picture, angle);
    if (!result)
        throw korvo::CError(korvo::String("The picture could not be rotated."));
    return result;
}

void COperationRotate::writeXML(wxXmlNode& parent)
{
    appendOperationElement(parent, "rotate")->AddAttribute("angledegrees", intToText(m_angle));
}

void COperationRotate::readXML(const korvo::IURI*, wxXmlNode& element)
{
    long angle = 0;
    if (!element.GetAttribute("angledegrees", "0").ToLong(&angle, 10) || angle < std::numeric_limits<int32_t>::min()
        || angle > std::numeric_limits<int32_t>::max())
        angle = 0;
    m_angle = static_cast<int32_t>(angle);
}

}
