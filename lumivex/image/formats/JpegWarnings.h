// What each warning of libjpeg (a JWRN_ code of jerror.h) tells of the
// picture it decodes. libjpeg warns of data it cannot use and goes on,
// filling what it could not decode; it stops only on an error. A JPEG is
// refused only when libjpeg stops before the picture is decoded, and it is
// damaged only when a warning tells that data the picture needs was missing
// or did not decode (JpegDecoder.h weighs the warnings of a decoding).
#pragma once

#include <span>

namespace lvx {

enum class EJpegWarningMeaning {
    // Nothing of the picture is missing.
    harmless,
    // Data the picture needs was missing or did not decode; the decoder
    // filled its part.
    damage,
    // Bytes that no segment holds, skipped before a marker. Before the
    // first scan they are no picture data: harmless. After a scan's data,
    // libjpeg reports alike a writer's stray bytes and the scan's own data
    // that a decoding gone wrong ended short of: more bytes than a writer
    // leaves (writersStrayBytes) are damage. Bytes it read ahead of a
    // restart it found in turn and did not use join the count it reports
    // next, before whatever marker: they are weighed with that restart.
    strayBytes,
    // The file ends before its end marker: damage unless the scans read by
    // then hold every block of the picture.
    fileEnd,
    // A marker where a restart of another number was due: damage unless
    // libjpeg takes it for the restart due (jpegRestartIsTakenAsDue).
    restartOutOfTurn,
};

struct SJpegWarningMeaning {
    int code;
    EJpegWarningMeaning meaning;
};

// Every warning code of libjpeg-turbo 2.1, each once.
std::span<const SJpegWarningMeaning> jpegWarningMeanings();

// The meaning of a warning code; damage for a code not in the table.
EJpegWarningMeaning jpegWarningMeaningOf(int code);

// Whether libjpeg takes `marker`, met where the restart numbered `due` (0 to
// 7) was, for that restart and decodes on, nothing lost: a restart numbered
// three to five ahead. One or two ahead, it fills the blocks up to the
// restart met; one or two behind, or any other marker, it skips data to a
// later marker.
bool jpegRestartIsTakenAsDue(int marker, int due);

// The most stray bytes after a scan's data that count as a writer's: one,
// an odd segment made even. The scan data a wrong decoding leaves unread
// is often the codes of a block or more, but a changed byte of a file of
// unhalved colours often decodes to a few bytes short of its end, the same
// few for most places of the change (2 or 3 for one in five random changes
// of two photos' data).
constexpr long writersStrayBytes = 1;

}
