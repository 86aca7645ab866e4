/*
 * Differs from CEditField in the factory its core comes from; the new core goes into the slot that
 * editFieldCore() gives.
 */
#include "korvo/gui/widgets/CEditArea.h"

#include "korvo/gui/window/GuiKeys.h"

namespace korvo::gui {

CEditArea::CEditArea(const IValueList* properties, IWindowSystem* windowSystem)
    : CEditField(properties, windowSystem)
{
}

CEditArea::~CEditArea()
{
    CWindow::dispose();
}

void CEditArea::createCore()
{
    createKindCore<ICoreEditAreaFactory>(coreEditAreaFactoryKey, this, editFieldCore());
}

}
