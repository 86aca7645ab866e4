// The operations that compute each pixel from the same pixel alone (grey
// scale, sepia, inverted colours): one pass over the picture into one new
// picture in the working format, alpha copied, or in place over a picture
// in the working format. A picture in another format is converted to the
// working format first. They cannot take themselves back: the history
// replays the earlier operations instead.
#pragma once

#include "lumivex/history/operations/Operation.h"

#include <cstdint>

namespace lvx {

class CColorOperation : public COperationBase {
public:
    bool canRedo() override { return true; }
    korvo::String getUndoDescription() override;
    korvo::String getRedoDescription() override;
    korvo::P<korvo::gui::IImage> apply(korvo::gui::IImage& picture) override;
    bool applyInPlace(korvo::gui::IImage& picture) override;
    void writeXML(wxXmlNode& parent) override;

protected:
    // The XML type, the text key of the descriptions and its default.
    CColorOperation(const char* type, const char* descriptionKey, const char* defaultDescription);

    // Pixels are 4 bytes: blue, green, red, alpha. The source may be the
    // target: each pixel is read whole before it is written.
    virtual void mapRow(const uint8_t* source, uint8_t* target, int32_t width) const = 0;

private:
    const char* m_type;
    const char* m_descriptionKey;
    const char* m_defaultDescription;
};

// The grey value of a pixel in 16.16 fixed point: 0.299 R + 0.587 G +
// 0.114 B, truncated; the weights add up to 65536.
inline uint32_t greyValue(uint32_t red, uint32_t green, uint32_t blue)
{
    return (19595 * red + 38470 * green + 7471 * blue) >> 16;
}

}
