/*
 * Turns a picture by a whole number of degrees and undoes it by turning it by the negated angle.
 * Both directions share one helper, which makes an exception of a null result, and the angle is
 * kept in the history XML as "angledegrees".
 */
#include "lumivex/history/OperationRotate.h"

#include "lumivex/history/OperationElement.h"
#include "lumivex/tools/ToolManager.h"
#include "lumivex/util/XmlNumbers.h"

#include "korvo/Errors.h"
#include "korvo/StringLocalizer.h"

#include <limits>
#include <wx/xml/xml.h>

namespace lvx {

using korvo::P;
using korvo::gui::IImage;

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
    // Converted before the negation: readXML lets the smallest int32_t through, and its opposite
    // does not fit that type but does fit a double.
    return rotated(picture, -static_cast<double>(m_angle));
}

P<IImage> COperationRotate::rotated(IImage& picture, double angle)
{
    P<IImage> result = CToolManager::getInstance()->imageTools->rotateImage(picture, angle);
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
    // Text that is no whole decimal number gives 0, and so does a value beyond int32_t:
    // "3000000000" must not reach the cast, which would change it.
    if (!element.GetAttribute("angledegrees", "0").ToLong(&angle, 10) || angle < std::numeric_limits<int32_t>::min()
        || angle > std::numeric_limits<int32_t>::max())
        angle = 0;
    m_angle = static_cast<int32_t>(angle);
}

}
