#include "lumivex/history/operations/OperationOptimize.h"

#include "lumivex/history/operations/OperationElement.h"
#include "lumivex/history/operations/OperationTools.h"

#include "korvo/StringLocalizer.h"

namespace lvx {

korvo::String COperationOptimize::getUndoDescription()
{
    return korvo::localize(korvo::String("lvx.OperationOptimize.redoUndodescription"), korvo::String("Optimize"));
}

korvo::String COperationOptimize::getRedoDescription()
{
    return getUndoDescription();
}

korvo::P<korvo::gui::IImage> COperationOptimize::apply(korvo::gui::IImage& picture)
{
    return operationImageEnhancer().enhance(picture);
}

bool COperationOptimize::applyInPlace(korvo::gui::IImage& picture)
{
    return operationImageEnhancer().enhanceInPlace(picture);
}

void COperationOptimize::writeXML(wxXmlNode& parent)
{
    appendOperationElement(parent, "optimize");
}

}
