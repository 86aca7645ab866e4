/*
 * Writes log entries to a text file, one at a time under m_lock. An entry below the minimum level
 * is dropped; the others are built as local time, channel, level word and text, then encoded as
 * UTF-8 and flushed at once, so that they don't wait in the stream's buffer. The stream is opened
 * by the constructor and stays open for the log's life.
 */
#include "korvo/TextFileLog.h"

#include "korvo/Errors.h"
#include "korvo/StreamManager.h"
#include "korvo/System.h"
#include "korvo/TextArguments.h"

namespace korvo {

namespace {

// Two digits, padded with a zero.
void appendTwoDigits(String& line, int32_t value)
{
    if (value >= 0 && value < 10)
        line.appendLatin1("0");
    line.append(String::fromInt(value));
}

const char* levelWord(int32_t level)
{
    switch (level) {
    case ILog::levelDebug:
        return " debug";
    case ILog::levelInfo:
        return "";
    case ILog::levelWarning:
        return " Warning";
    case ILog::levelError:
        return " ERROR";
    default:
        return " UnknownLogLevel";
    }
}

}

CTextFileLog::CTextFileLog(const IURI* file)
{
    if (!file)
        throw CInvalidArgError("file is null", "CTextFileLog");
    m_stream = openOutStream(file->clone().get(), shareRead);
}

CTextFileLog::~CTextFileLog()
{
    try {
        m_stream->flush();
    } catch (const CException&) {
        // A destructor cannot report it; the file closes with the stream.
    }
}

void CTextFileLog::log(int32_t level, const String& channel, const String& text, int64_t time)
{
    CMutexLock lock(m_lock);
    if (level < m_minLevel)
        return;
    const P<ISystem> system = requireSystem();
    if (time == timeNow)
        time = system->getTimeMillis();
    SDateTime fields;
    system->breakDownLocalTimeMillis(fields, time);

    String line = String::emptyUTF8();
    appendTwoDigits(line, fields.hour);
    line.appendLatin1(":");
    appendTwoDigits(line, fields.minute);
    line.appendLatin1(":");
    appendTwoDigits(line, fields.second);
    if (!channel.isEmpty()) {
        line.appendLatin1(" [");
        // With each "]" replaced, the first one in the line after the time ends the channel.
        line.append(channel.replaceCharsByUnderscore("]"));
        line.appendLatin1("]");
    }
    line.appendLatin1(levelWord(level));
    line.appendLatin1(" - ");
    const String trimmed = String::fromP(text->trim(TCharSet<char>(" \n\t")));
    // Further lines are indented to show that they belong to the entry: "a\nb" gives "a", then "
    // b". Trimming comes first, or a closing line break would leave an indented blank line.
    line.append(trimmed.replaceLatin1("\n", "\n    "));
    line.appendLatin1("\n");
    // Done last, so that the breaks inside the text and the closing one are converted alike.
    line = line.replace(String("\n"), system->getLineSeparator());

    const String bytes = line.asUTF8();
    m_stream->write(bytes->getData(), bytes->byteLength());
    m_stream->flush();
}

}
