// The one-click optimization (type "optimize"): the tool manager's image
// enhancer makes the result, in the picture's own memory where it can work
// in place. It cannot take itself back.
#pragma once

#include "lumivex/history/operations/Operation.h"

namespace lvx {

class COperationOptimize : public COperationBase {
public:
    bool canRedo() override { return true; }
    korvo::String getUndoDescription() override;
    korvo::String getRedoDescription() override;
    korvo::P<korvo::gui::IImage> apply(korvo::gui::IImage& picture) override;
    bool applyInPlace(korvo::gui::IImage& picture) override;
    void writeXML(wxXmlNode& parent) override;
};

}
