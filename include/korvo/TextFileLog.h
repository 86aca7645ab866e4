// A log that writes one line per entry to a text file:
//
//     09:05:07 [channel] Warning - first line<CR><LF>
//         second line<CR><LF>
//
// The time is the local time of day, the channel part is left out for a
// channel without characters, and the level word is " debug", nothing for
// info, " Warning", " ERROR" or " UnknownLogLevel". Lines end with the
// system's line separator and are written as UTF-8 without a byte-order mark.
// Every entry is flushed before log returns.
//
// The file is created, or emptied, when the log is made, and stays open
// (others may read it) until the log goes. Its own recursive lock keeps
// entries from several threads whole.
#pragma once

#include "korvo/Log.h"
#include "korvo/Streams.h"
#include "korvo/URI.h"

namespace korvo {

class CTextFileLog : public CLogBase {
public:
    // Throws the stream's error when the file cannot be opened.
    explicit CTextFileLog(const IURI* file);
    ~CTextFileLog() override;
    CTextFileLog(const CTextFileLog&) = delete;
    CTextFileLog& operator=(const CTextFileLog&) = delete;

    void log(int32_t level, const String& channel, const String& text, int64_t time) override;

private:
    P<IOutStream> m_stream;
};

}
