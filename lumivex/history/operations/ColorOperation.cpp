/*
 * Runs a subclass's mapRow over a picture row by row, either into a new picture or over the
 * picture's own pixels. apply takes any picture and converts it first; applyInPlace takes only one
 * already in the working format and otherwise declines before touching a pixel. The description
 * and the XML element come from the texts given to the constructor.
 */
#include "lumivex/history/operations/ColorOperation.h"

#include "lumivex/history/operations/OperationElement.h"
#include "lumivex/image/WorkingImage.h"

#include "korvo/Cast.h"
#include "korvo/StringLocalizer.h"
#include "korvo/gui/image/RGBAImage.h"
#include "korvo/gui/image/RGBAPixelFormat.h"

namespace lvx {

using korvo::P;
using korvo::gui::IImage;
using korvo::gui::IRGBAImage;

// Only the pointers are kept, so the texts must outlive the operation, as string literals do.
CColorOperation::CColorOperation(const char* type, const char* descriptionKey, const char* defaultDescription)
    : m_type(type)
    , m_descriptionKey(descriptionKey)
    , m_defaultDescription(defaultDescription)
{
}

korvo::String CColorOperation::getUndoDescription()
{
    return korvo::localize(korvo::String(m_descriptionKey), korvo::String(m_defaultDescription));
}

korvo::String CColorOperation::getRedoDescription()
{
    return getUndoDescription();
}

P<IImage> CColorOperation::apply(IImage& picture)
{
    const P<CWorkingImage>& working = CWorkingImage::getInstance();
    const P<IImage> converted = working->convertToWorkingFormat(picture);
    const IRGBAImage& source = *korvo::mustCast<IRGBAImage>(converted.get());
    const korvo::CSize size = converted->getSize();
    const P<IRGBAImage> target = korvo::gui::newRGBAImage(size, *working->getPixelFormat());
    const uint8_t* sourceRow = source.getFirstRow();
    uint8_t* targetRow = target->getFirstRow();
    for (int32_t y = 0; y < size.height; ++y) {
        mapRow(sourceRow, targetRow, size.width);
        // Each picture advances by its own stride, as the two may pad their rows differently.
        sourceRow += source.getStride();
        targetRow += target->getStride();
    }
    // mapRow copies alpha, so the result is opaque exactly when the converted picture is.
    target->setOpaque(converted->isOpaque());
    return target;
}

bool CColorOperation::applyInPlace(IImage& picture)
{
    auto* pixels = korvo::cast<IRGBAImage>(&picture);
    const P<korvo::gui::IRGBAPixelFormat> working = CWorkingImage::getInstance()->getPixelFormat();
    // mapRow relies on the working format's pixel layout, so a picture of another kind or format,
    // or a missing working format, ends here with nothing written.
    if (!pixels || !working || !korvo::gui::CRGBAPixelFormat(*working).equals(pixels->getRGBAPixelFormat().get()))
        return false;
    const korvo::CSize size = picture.getSize();
    uint8_t* row = pixels->getFirstRow();
    for (int32_t y = 0; y < size.height; ++y, row += pixels->getStride())
        mapRow(row, row, size.width);
    return true;
}

void CColorOperation::writeXML(wxXmlNode& parent)
{
    appendOperationElement(parent, m_type);
}

}
