#include "lumivex/image/formats/JpegWarnings.h"

#include "lumivex/image/formats/JpegMarkers.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <jpeglib.h>

#include <jerror.h>

namespace lvx {

namespace {

constexpr std::array<SJpegWarningMeaning, 12> jpegWarningTable = {{
    // An Adobe marker's colour transform of no known number: the picture is
    // decoded as YCbCr, as every reader does.
    {JWRN_ADOBE_XFORM, EJpegWarningMeaning::harmless},
    // Arithmetic-coded data that decodes to no valid value: the rest of
    // the segment is decoded as zeros.
    {JWRN_ARITH_BAD_CODE, EJpegWarningMeaning::damage},
    // A progressive scan refining coefficients that no earlier scan sent,
    // or sent at another precision: they decode wrong.
    {JWRN_BOGUS_PROGRESSION, EJpegWarningMeaning::damage},
    {JWRN_EXTRANEOUS_DATA, EJpegWarningMeaning::strayBytes},
    // Scan data that ends before the blocks it codes: the rest of the
    // segment is decoded as zeros.
    {JWRN_HIT_MARKER, EJpegWarningMeaning::damage},
    // Huffman-coded data that matches no code: the rest of the segment is
    // decoded as zeros.
    {JWRN_HUFF_BAD_CODE, EJpegWarningMeaning::damage},
    // A JFIF marker of a later revision: the frame is read as it is.
    {JWRN_JFIF_MAJOR, EJpegWarningMeaning::harmless},
    {JWRN_JPEG_EOF, EJpegWarningMeaning::fileEnd},
    {JWRN_MUST_RESYNC, EJpegWarningMeaning::restartOutOfTurn},
    // A sequential scan whose header has progressive fields that are not
    // 0 .. 63: libjpeg decodes the whole scan, as every reader does (some
    // writers leave the fields 0).
    {JWRN_NOT_SEQUENTIAL, EJpegWarningMeaning::harmless},
    // Rows asked past the picture's last: a reader's slip, nothing of the
    // file.
    {JWRN_TOO_MUCH_DATA, EJpegWarningMeaning::harmless},
    // An ICC profile's markers that do not fit together: only read when a
    // reader asks for the profile, and no part of the picture.
    {JWRN_BOGUS_ICC, EJpegWarningMeaning::harmless},
}};

}

std::span<const SJpegWarningMeaning> jpegWarningMeanings()
{
    return jpegWarningTable;
}

EJpegWarningMeaning jpegWarningMeaningOf(int code)
{
    const auto row = std::find_if(jpegWarningTable.begin(), jpegWarningTable.end(),
                                  [code](const SJpegWarningMeaning& each) { return each.code == code; });
    return row == jpegWarningTable.end() ? EJpegWarningMeaning::damage : row->meaning;
}

bool jpegRestartIsTakenAsDue(int marker, int due)
{
    if (!isJpegRestartMarker(marker))
        return false;
    const int ahead = (marker - jpegFirstRestart - due + 8) % 8;
    return ahead >= 3 && ahead <= 5;
}

}
