// The picture frame example: a frame window built by the GUI builder from a
// layout file, with an image display in a scroll panel that shows a picture.
// The example writes the picture (a PNG of four coloured quadrants) and the
// layout file into a folder itself, so it needs no files from elsewhere.
#pragma once

#include "korvo/P.h"
#include "korvo/URI.h"
#include "korvo/gui/window/CFrameWindow.h"

#include <cstdint>
#include <string>

namespace example {

inline constexpr int pictureWidth = 96;
inline constexpr int pictureHeight = 64;
// The size the frame is shown at.
inline constexpr int frameWidth = 320;
inline constexpr int frameHeight = 240;
inline constexpr const char* pictureFileName = "picture.png";
inline constexpr const char* layoutFileName = "picture_frame.xml";
// The ID of the image display in the layout file.
inline constexpr const char* pictureDisplayID = "picture";

// The colour 0x00RRGGBB of a pixel of the picture: red, green, blue and
// yellow quadrants, clockwise from the top left.
uint32_t pictureColour(int x, int y);

// Write the picture and the layout file into the folder (a native path).
void writePicture(const std::string& folder);
void writeLayout(const std::string& folder);

// Builds the frame of the layout file in the folder (its URI), hidden, at
// the size above, centred on the screen. The platform, toolkit, PNG and
// native packages must have started.
korvo::P<korvo::gui::CFrameWindow> buildPictureFrame(korvo::IURI* folder);

// Starts the packages the example needs on construction and stops them
// all again on destruction. Main thread only.
class CExamplePackages {
public:
    CExamplePackages();
    ~CExamplePackages();
    CExamplePackages(const CExamplePackages&) = delete;
    CExamplePackages& operator=(const CExamplePackages&) = delete;
};

}
