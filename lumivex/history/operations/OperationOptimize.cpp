#include "lumivex/history/operations/OperationOptimize.h"

#include "lumivex/history/operations/OperationElement.h"
#include "lumivex/tools/ToolManager.h"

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
    return CToolManager::getInstance()->imageEnhancer->enhance(picture);
}

void COperationOptimize::writeXML(wxXmlNode& parent)
{
    appendOperationElement(parent, "optimize");
}

}
