// A turn of the picture by an angle in degrees, clockwise for a positive
// angle (type "rotate", attribute "angledegrees"), and it takes itself back
// by turning the other way. Quarter turns of a picture whose bytes are
// blue, green, red, alpha are one tiled copy with the pixels the picture
// tools' turn gives; other angles and layouts go to the tool manager's
// picture tools.
#pragma once

#include "lumivex/history/operations/Operation.h"

namespace lvx {

class COperationRotate : public COperationBase {
public:
    explicit COperationRotate(int32_t angle) : m_angle(angle) {}

    bool canUndo() override { return true; }
    bool canRedo() override { return true; }
    korvo::String getUndoDescription() override;
    korvo::String getRedoDescription() override;
    // CError when the picture tools give no picture.
    korvo::P<korvo::gui::IImage> apply(korvo::gui::IImage& picture) override;
    korvo::P<korvo::gui::IImage> revert(korvo::gui::IImage& picture) override;
    void writeXML(wxXmlNode& parent) override;
    // "angledegrees" as a decimal integer within 32 bits; anything else, or
    // no attribute, gives 0.
    void readXML(const korvo::IURI* folder, wxXmlNode& element) override;

    int32_t getAngle() const { return m_angle; }

private:
    korvo::P<korvo::gui::IImage> rotated(korvo::gui::IImage& picture, double angle);

    int32_t m_angle;
};

}
