// A look over the chunks of an MNG file for playback that would never give
// libmng's caller back its thread.
//
// Walks over object ids: MAGN, MOVE and CLIP walk from their first id to
// their last in 16-bit unsigned arithmetic, SHOW in 16-bit signed arithmetic.
// A walk up to id 65535, or a SHOW walk up to 32767 (down to 32768), wraps
// round and never ends. Each id of a walk is looked up in the list of
// objects the file defined: walks of the whole id range over thousands of
// objects take minutes, so the look-ups of a file are bounded.
//
// Repetitions: libmng plays a LOOP's body again until its count runs out
// (0x7FFFFFFF: for ever) and, after a TERM that repeats, the whole file
// again, and it returns to its caller only when a frame waits. A body that
// does not wait on each pass holds the caller for ever, or for billions of
// passes. A pass waits for sure when it ends a frame and no FRAM of the file
// sets a delay of 0:
//   - in framing modes 1 and 3 an image shown ends a frame: an IHDR or JHDR,
//     when no chunk of the file hides objects (a DEFI or CLON with
//     do-not-show, a SHOW that hides, toggles or cycles);
//   - a FRAM ends a frame when it leaves mode 2 or 4 for any but 1 and 3, or
//     enters mode 4.
// The body is followed from every framing mode that may stand at its start:
// mode 1, and each mode a FRAM sets before the body ends.
//
// The look stops at the first chunk that runs past the end of the bytes;
// libmng reports that one itself.
#pragma once

#include <cstdint>

namespace korvo::gui::format::mng {

// Whether every id walk of the file ends, their look-ups stay within the
// bound, and every repetition of more than one pass waits on each pass.
bool playbackReturns(const uint8_t* bytes, int32_t size);

}
