// A picture made ready for the web portal's profile pictures and written as
// a JPEG: at most 500 pixels on its longer side, 222 to 500 pixels wide and
// 10 to 500 high. One object serves one export. GUI thread only.
#pragma once

#include "lumivex/image/ImageTools.h"

#include "korvo/Geometry.h"
#include "korvo/Object.h"
#include "korvo/P.h"
#include "korvo/URI.h"
#include "korvo/gui/image/Image.h"

namespace lvx {

class CGillportExport : public korvo::CObject {
public:
    static constexpr int32_t minWidth = 222;
    static constexpr int32_t maxWidth = 500;
    static constexpr int32_t minHeight = 10;
    static constexpr int32_t maxHeight = 500;

    // The size itself within the limits; otherwise the longer side becomes
    // 500 and the aspect ratio stays (rounded), which may still fall outside.
    static korvo::CSize fitSize(korvo::CSize size);

    // Keeps the picture and makes the picture to write in the working pixel
    // format: a copy, or the picture scaled to the fitted size. CError
    // ("lvx.Gillport.InvalidPictureSize") when no fitted size is within the
    // limits.
    void prepare(korvo::gui::IRGBAImage& picture);
    // Writes the prepared picture as a JPEG with the tools' quality; CError
    // ("lvx.Gillport.InvalidPicture") before prepare.
    void save(IImageTools& tools, const korvo::IURI& file);

    // Null before prepare.
    const korvo::P<korvo::gui::IRGBAImage>& getPreparedImage() const { return m_prepared; }

private:
    korvo::P<korvo::gui::IRGBAImage> m_source;
    korvo::P<korvo::gui::IRGBAImage> m_prepared;
};

}
