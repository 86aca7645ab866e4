/*
 * Works out how large a picture is shown, where it sits and what size limits its display reports
 * to the layout. A picture is shown either in its own size or scaled, up or down, to the largest
 * size that fits the area with its proportions kept.
 */
#include "korvo/gui/widgets/ImageDisplayFit.h"

namespace korvo::gui {

namespace {

int32_t roundedLength(double value)
{
    return static_cast<int32_t>(value + 0.5);
}

CSize pictureSizeOf(const IImage* image)
{
    return image ? image->getSize() : CSize{};
}

}

CSize shownImageSize(CSize picture, CSize area, bool scaleToFit)
{
    // Also keeps the divisions below from meeting a zero height or aspect.
    if (picture.width <= 0 || picture.height <= 0)
        return {};
    if (!scaleToFit)
        return picture;
    if (area.width <= 0 || area.height <= 0)
        return {};
    const double aspect = static_cast<double>(picture.width) / picture.height;
    // An area wider than the picture's shape is limited by its height: 200 x 100 in 300 x 100
    // stays 200 x 100. Otherwise the width decides: in 100 x 100 it becomes 100 x 50.
    if (static_cast<double>(area.width) / area.height > aspect)
        return {roundedLength(aspect * area.height), area.height};
    return {area.width, roundedLength(area.width / aspect)};
}

CPoint centredImageOrigin(CSize client, CSize shown)
{
    // A picture larger than the client area gets a negative origin, so it overhangs both sides:
    // 100 - 140 gives -20.
    return {(client.width - shown.width) / 2, (client.height - shown.height) / 2};
}

SLayoutSize imageDisplaySizeLimit(const IImage* image, bool scaleToFit, int32_t type)
{
    if (type == sizeTypeMaximum)
        return {-1, -1, true, true};
    if (scaleToFit)
        return {};
    // The empty area is not read when scaling is off. A null image gives 0 x 0.
    const CSize own = shownImageSize(pictureSizeOf(image), {}, false);
    return {own.width, own.height, true, true};
}

void fitImageDisplaySize(const IImage* image, bool scaleToFit, bool fixedSize, SLayoutSize& size)
{
    // A fixed size is left as the caller passed it.
    if (fixedSize)
        return;
    const CSize shown = shownImageSize(pictureSizeOf(image), {size.width, size.height}, scaleToFit);
    size.width = shown.width;
    size.height = shown.height;
}

}
