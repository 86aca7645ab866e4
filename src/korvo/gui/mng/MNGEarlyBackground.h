// The background libmng draws before the first image of a file, while there
// is no canvas yet: a FRAM asks for it, and the first image asks for it
// again. A header and a FRAM alone must not cost a canvas of the size the
// header declares.
//
// libmng draws each background row into a scratch row. Rows alike are kept
// as one row and the lines it went to. When the first image is drawn, or a
// background row differs from the rows kept, the owner makes the canvas and
// the rows kept are put in, so that the canvas holds what libmng drew, byte
// for byte. GUI thread only, owned by its decoder's context.
#pragma once

#include "korvo/gui/image/Image.h"

#include <cstdint>
#include <vector>

namespace korvo::gui::format::mng {

class CEarlyBackground {
public:
    // Forgets the rows kept; rows are of the width, lines below the height.
    void reset(int32_t width, int32_t height);
    // A row for libmng to draw the background's line into, holding what the
    // line holds so far; the row drawn before must be settled.
    uint8_t* rowFor(int32_t line);
    // Takes in the row libmng drew last, if any; false when it differs from
    // the rows kept, which must then go to a canvas.
    bool settle();
    // Puts the rows kept, and the last row drawn if it was not settled, into
    // the canvas, and forgets them.
    void drawInto(IRGBAImage& canvas);

private:
    std::vector<uint8_t> m_scratch;
    std::vector<uint8_t> m_kept;
    // The lines that were drawn with the row kept.
    std::vector<bool> m_keptLines;
    bool m_hasKept = false;
    // The line of the row in the scratch row not yet settled; -1 for none.
    int32_t m_drawnLine = -1;
};

}
