/*
 * Builds the report page in memory and hands it to the browser. sendProblemReport runs the stages
 * in order: it reads the template, then the log, fills the template from reportValues and has
 * writeAndOpen store and open the result. The helpers signal failure by throwing, and each stage
 * that touches files has its own catch block, so the reported label tells which one failed. Text
 * passes between the stages as UTF-8 in std::string.
 */
#include "lumivex/shell/services/ProblemReport.h"

#include "korvo/CURI.h"
#include "korvo/Errors.h"
#include "korvo/StreamManager.h"
#include "korvo/StringLocalizer.h"
#include "korvo/System.h"
#include "korvo/windows/WideText.h"
#include "lumivex/shell/App.h"
#include "lumivex/shell/AppName.h"
#include "lumivex/shell/Latin1Text.h"
#include "lumivex/shell/language/LanguageManager.h"
#include "lumivex/shell/services/OnlineServices.h"
#include "winapi/shell32.h"

#include <cstdint>
#include <limits>

namespace lvx {

namespace {

constexpr const char* formAction = "https://www.quillomar.com/support/problemreport";
// ShellExecuteW returns a number dressed as a handle; values up to and including 32 are errors.
constexpr uintptr_t shellSuccess = 32;

std::string localized(const char* key, const char* defaultText)
{
    return korvo::win32::utf8Of(korvo::localize(latin1(key), latin1(defaultText)));
}

// The whole resource, decoded as UTF-8 (undecodable bytes replaced).
std::string readText(korvo::IURI* uri, uint32_t shareFlags)
{
    if (!uri)
        throw korvo::CError(latin1("There is no log file."));
    const korvo::P<korvo::IInStream> in = korvo::openInStream(uri, shareFlags);
    const int64_t size = in->getSize();
    // The read and the decoding below take 32-bit counts, so a larger size would be cut by the
    // casts, and a negative one would turn into a huge vector size.
    if (size < 0 || size > std::numeric_limits<int32_t>::max())
        throw korvo::CError(korvo::concatLatin1(uri->getText(), " is too large."));
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    in->readFully(bytes.data(), static_cast<int32_t>(bytes.size()));
    in->close();
    return korvo::win32::utf8Of(korvo::String::fromUTF8Count(bytes.data(), static_cast<int32_t>(bytes.size())));
}

// Pairs the template's words with their texts. The spelling must match the template exactly, since
// a word that is not listed here stays in the page as "#WORD#". That is why THOUGHTS is listed
// with an empty text: its placeholder has to vanish. The texts are given unescaped, because
// fillReportTemplate escapes them when it inserts them; escaping here as well would show up as
// "&amp;amp;".
std::vector<SReportValue> reportValues(IApp& app, std::string report)
{
    const korvo::P<ILanguageManager> languages = app.getLanguageManager();
    return {
        {"NAMEDESC", localized("lvx.CApp.ProblemReport.NameLabel", "Name:")},
        {"EMAILDESC", localized("lvx.CApp.ProblemReport.EMailAddressLabel", "E-Mail Address:")},
        {"EMAILIMPORTANT",
         localized("lvx.CApp.ProblemReport.NeedEmailForAnswer",
                   "Please note that we can only answer your message if you provide your e-mail "
                   "address.")},
        {"THOUGHTSDESC", localized("lvx.CApp.ProblemReport.MessageLabel", "Your Message:")},
        {"SYSTEMREPORTDESC", localized("lvx.CApp.ProblemReport.SystemReportLabel", "System Report:")},
        {"REPORTTITLE",
         korvo::win32::utf8Of(replaceAppName(
             korvo::localize(latin1("lvx.CApp.ProblemReport.Title"), latin1("Problem Report: %APPNAME%"))))},
        {"TASKDESC",
         localized("lvx.CApp.ProblemReport.FillOutFields", "Please fill out all fields. Thank you for your work!")},
        {"SUBMITCONTROLTEXT", localized("lvx.CApp.ProblemReport.SubmitButton", "Submit")},
        {"ERRORTEXT", localized("lvx.CApp.ProblemReport.ResultError", "There was a problem sending your message!")},
        {"SUCCESSTEXT",
         localized("lvx.CApp.ProblemReport.ResultSuccess",
                   "Thank you for your report. We will get back to you as soon as possible.")},
        {"REPORT", std::move(report)},
        {"THOUGHTS", ""},
        {"PRODUCT", productIdentifier},
        {"EDITION", korvo::win32::utf8Of(app.getEdition())},
        {"VERSION", korvo::win32::utf8Of(app.getVersionString())},
        {"LANG", korvo::win32::utf8Of(korvo::win32::stringOfWideText(languages->getCurrentLanguageID().getText()))},
        {"SYSLANG",
         korvo::win32::utf8Of(korvo::win32::stringOfWideText(languages->getUserDefaultLanguageID().getText()))},
        {"ENCODING", "UTF-8"},
        {"FORMACTION", formAction},
        {"FORMENCTYPE", "application/x-www-form-urlencoded"},
        {"TYPENAME", localized("lvx.CApp.ProblemReport.EnterName", "Please enter your name.")},
        {"TYPEEMAIL",
         localized("lvx.CApp.ProblemReport.EnterEMail",
                   "Please enter an email address so we can contact you if necessary.")},
        {"INVALIDEMAIL",
         localized("lvx.CApp.ProblemReport.InvalidEmail",
                   "The email address is not valid! Please enter a valid email address so we can "
                   "contact you if necessary.")},
        {"TYPEMESSAGE", localized("lvx.CApp.ProblemReport.EnterMessage", "Please enter a message.")},
    };
}

void writeAndOpen(const korvo::P<korvo::IURI>& file, const std::string& form)
{
    const korvo::P<korvo::IOutStream> out = korvo::openOutStream(file.get(), korvo::shareNone);
    out->write(reinterpret_cast<const uint8_t*>(form.data()), static_cast<int32_t>(form.size()));
    out->flush();
    // The file must be complete and released by this stream, which was opened without sharing,
    // before another program is asked to open it.
    out->close();
    const std::u16string path = korvo::win32::wideTextOf(korvo::uriToNativePath(file.get(), false));
    const auto opened =
        reinterpret_cast<uintptr_t>(ShellExecuteW(nullptr, u"open", path.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
    if (opened <= shellSuccess)
        throw korvo::CError(korvo::localize(latin1("lvx.CApp.ProblemReport.OpenFailed"),
                                            latin1("The problem report could not be opened in the web browser.")));
}

}

// Goes byte by byte, which suits UTF-8: the bytes of a multi-byte character are all 0x80 or above
// and cannot equal one of the five signs. Each input byte is looked at once, so the "&" of an
// inserted reference is not escaped again: "<b>" gives "&lt;b&gt;".
std::string escapeHtml(std::string_view text)
{
    std::string escaped;
    escaped.reserve(text.size());
    for (const char c : text) {
        switch (c) {
        case '&':
            escaped += "&amp;";
            break;
        case '<':
            escaped += "&lt;";
            break;
        case '>':
            escaped += "&gt;";
            break;
        case '"':
            escaped += "&quot;";
            break;
        case '\'':
            escaped += "&#39;";
            break;
        default:
            escaped += c;
        }
    }
    return escaped;
}

// Copies the template piece by piece; position is the first character not yet copied. With LANG
// set to "en", "#a#LANG#" first yields the unknown word "a", so "#a" is copied and position moves
// to the second "#". From there LANG is found, "en" is added and the result is "#aen".
std::string fillReportTemplate(std::string_view form, const std::vector<SReportValue>& values)
{
    std::string filled;
    filled.reserve(form.size());
    size_t position = 0;
    while (position < form.size()) {
        const size_t open = form.find('#', position);
        if (open == std::string_view::npos)
            break;
        const size_t close = form.find('#', open + 1);
        if (close == std::string_view::npos)
            break;
        const std::string_view word = form.substr(open + 1, close - open - 1);
        const SReportValue* value = nullptr;
        // The search runs to the end of the list, so the last entry wins when a word is listed
        // twice.
        for (const SReportValue& candidate : values)
            if (candidate.word == word)
                value = &candidate;
        if (!value) {
            // The closing "#" may open the next placeholder.
            filled.append(form.substr(position, close - position));
            // The closing sign lies beyond position, so the loop moves forward even when nothing
            // is replaced.
            position = close;
            continue;
        }
        filled.append(form.substr(position, open - position));
        filled += escapeHtml(value->text);
        position = close + 1;
    }
    // Copies what follows the last pair, including a single "#" without a partner. Position is at
    // most the template's size here, so substr stays in range and an empty rest adds nothing.
    filled.append(form.substr(position));
    return filled;
}

void sendProblemReport(IApp& app, korvo::IURI* logFile)
{
    std::string form;
    try {
        const korvo::P<korvo::IURI> file =
            korvo::createRelativeURI(*korvo::makeURI(latin1("misc/problemreport.html")), *app.getProgramFolder());
        form = readText(file.get(), korvo::shareRead);
    } catch (const korvo::CException& error) {
        app.reportError(error, latin1("read problemreport.html"), nullptr);
        return;
    }
    std::string report;
    try {
        // Write sharing admits a log that is still open for writing elsewhere; the template above
        // is opened with read sharing only.
        report = readText(logFile, korvo::shareRead | korvo::shareWrite);
    } catch (const korvo::CException& error) {
        app.reportError(error, latin1("read log.txt"), nullptr);
        return;
    }
    const std::string filled = fillReportTemplate(form, reportValues(app, std::move(report)));
    // Declared outside the try block so that the catch block can still reach the file and delete
    // it.
    korvo::P<korvo::IURI> file;
    try {
        file = korvo::requireSystem()->createTempFile(latin1("lvx"), latin1(".htm"));
        writeAndOpen(file, filled);
    } catch (const korvo::CException& error) {
        // The pointer is null when createTempFile itself threw, and then there is nothing to
        // delete. After a success the file stays, because the browser may read it only after this
        // function has returned.
        if (file && !file->getText().isEmpty())
            korvo::requireSystem()->deleteFile(file.get());
        app.reportError(error, latin1("send problem report"), nullptr);
    }
}

}
