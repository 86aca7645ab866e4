// The red-pixel collector of a scan: finds the red areas, keeps those that
// have white or skin pixels (the face round an eye) on both sides within the
// skin box, left and right or above and below (the picture may be turned),
// as eyes, takes back those that do not look like pupils
// (PupilCheck.h), and describes the eyes. A side whose band a frame tight
// round the area cuts off is taken as the eye's: a frame drawn tight round
// one shows no face, and may show no skin at all. An area the bands refuse
// (a pupil in a large iris, whose bands end in it) is an eye only when
// rescued inside an eye the eye finder finds round it (EyeRescue.h) that
// shows the face beside it. A red area of fewer than leastAreaPoints points
// is no area of its own but a seed: the red a pupil of two or three pixels
// across shows, whose glow the classes take for skin but for a point or
// two; it is an eye only as the pupil regrown round it, rescued inside an
// eye that shows the face beside it.
//
// Eyes are numbered in the order of acceptance, which walks the area list
// from its end: eye 0 is the accepted area whose first pixel comes last.
#pragma once

#include "korvo/Geometry.h"
#include "korvo/P.h"
#include "redeye/CBaseRedPixelCollector.h"
#include "redeye/CPixelClassifier.h"
#include "redeye/PixelPlane.h"
#include "redeye/SRedEyeInfo.h"

#include <vector>

namespace imgu {

// How many of the area's widths the bands beside it reach: a small pupil
// lies in an iris up to eight times as wide, so the white of the eye may
// begin three and a half of its widths away.
inline constexpr int32_t bandWidths = 4;
// A frame cuts off a band beside an eye only when drawn tight round it: at
// most as wide as the area and its two bands and an area's width more.
inline constexpr int32_t maximumCutBandFrameWidths = 2 * (bandWidths + 1);
// A band shows the face when more of its pixels than this share of the
// area's points are white or skin: a few stray pale pixels beside a red
// thing are no face.
inline constexpr double leastFaceShareOfArea = 0.1;

class CAdvancedRedPixelCollector : public CBaseRedPixelCollector {
public:
    CAdvancedRedPixelCollector() = default;

    // Takes the listed areas of fewer than leastAreaPoints points out of the
    // list as seeds, which rejectNonPupils weighs last.
    void setAsideRedSeeds();

    // Lists beside each area the deep-red cores of it (DeepRedCores.h), in
    // the order of the areas' first points; the pixels are the scanned ones.
    void addDeepRedCores(const uint8_t* pixels);
    // Marks the accepted areas with state 2 and lists them. The buffer is the
    // classifier's class image, width x height pixels; rejectNonPupils reads
    // it as well, so it must live until that returns.
    void selectEyes(const uint8_t* classImage, int32_t width, int32_t height, const SSkinBox& skinBox);
    // Returns the eyes whose areas are no pupils in the scanned pixels (the
    // buffer the areas lie in, a part of a picture of the size) to state 1:
    // an area the pupil check refuses for a rim too red against its glow
    // only, also with the red a re-saved JPEG smeared into that rim joined
    // (RedSmear.h), or that is lit from inside, dark beside it along both
    // axes of the whole scanned picture (LightBeside.h), or whose light
    // slopes across it as on a fold of cloth (isShadedAcross); an area the looser
    // checks let pass inside an eye that
    // the eye finder finds round it in the whole scanned picture (the
    // buffer's pixels are its part at the frame's origin; none: the buffer
    // alone) stays an eye (EyeRescue.h), and so does the pupil filled within
    // an area's outline (PupilFill.h), else the one regrown round it
    // (PupilRegrowth.h), in the area's place. The others keep their order
    // and their areas. The areas that selectEyes refused become eyes, after
    // the others, when the rescue keeps them inside an eye whose box shows
    // white or skin beside them, when no other eye lies within the reach
    // of the eye search round them; and so, after those, do the pupils
    // regrown round the seeds (regrownSeedPupil, PupilRegrowth.h) that show
    // the face in their bands, on the same terms.
    void rejectNonPupils(const uint8_t* pixels, korvo::CSize picture,
                         const SConstPixelPlane* scannedPicture = nullptr, korvo::CPoint frameOrigin = {});
    // The colour statistics of every eye area from the scanned pixels.
    void computeEyeStatistics(const uint8_t* pixels);

    int32_t getRedEyeCount() const { return static_cast<int32_t>(eyeAreaIndexes.size()); }
    // CError "CAdvancedRedPixelCollector::getRedEyePointCount - invalid
    // Number" for an index out of range.
    int32_t getRedEyePointCount(int32_t eye) const;
    // The eye in picture coordinates: the area's centre moved by the scaled
    // rectangle's origin and divided by the scale, the radius divided by the
    // scale. CError "CAdvancedRedPixelCollector::getRedEyeInfo - invalid
    // Number" for an index out of range.
    korvo::P<SRedEyeInfo> getRedEyeInfo(int32_t eye, int32_t scaledOriginX, int32_t scaledOriginY,
                                        double scale) const;

private:
    // Whether the area has the face round an eye beside it within the
    // eye's box (in the frame's coordinates), along its rows or its columns.
    bool showsTheFaceInItsEye(CPixelArea& area, const korvo::CRect& eye) const;
    // Lists the rescued eye areas as rescued and returns to state 1 each
    // whose found eye (one per area, in their order) holds the centre of a
    // larger eye area.
    void rejectRescuedBesideALargerPupil(const std::vector<int32_t>& rescued,
                                         const std::vector<korvo::CRect>& rescuedEyes);
    // Whether the rectangle holds the centre of an eye area.
    bool holdsAnEyeAreaCentre(const korvo::CRect& eye) const;

    std::vector<int32_t> eyeAreaIndexes;
    // The eyes' areas that only the rescue inside a found eye kept.
    std::vector<int32_t> rescuedAreaIndexes;
    // The deep-red cores added beside their areas: each is a pupil only
    // inside an eye found round it.
    std::vector<const CPixelArea*> deepRedCores;
    // The listed areas that the band test refuses.
    std::vector<int32_t> facelessAreaIndexes;
    // The red areas too small to be weighed as pupils of their own.
    std::vector<korvo::P<CPixelArea>> redSeeds;
    // The class image and skin box of the last selectEyes.
    SConstPixelPlane classPlane{};
    SSkinBox faceSkinBox;
};

}
