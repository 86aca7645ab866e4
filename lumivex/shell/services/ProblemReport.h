// The problem report: the form "misc/problemreport.html" of the program
// folder, filled with localized labels, the product data and the log of the
// run, written to a temporary file and opened in the web browser, where the
// user completes and sends it. GUI thread only.
#pragma once

#include "korvo/String.h"
#include "korvo/URI.h"

#include <string>
#include <string_view>
#include <vector>

namespace lvx {

class IApp;

// A placeholder's word (between the two "#") and its text, UTF-8.
struct SReportValue {
    std::string word;
    std::string text;
};

// The text with "&", "<", ">", '"' and "'" as character references, so it
// stays text in HTML content and in quoted attribute values alike.
std::string escapeHtml(std::string_view text);

// Every "#WORD#" of the template whose word has a value replaced by the
// escaped value, in one pass: inserted text is never looked at again, and
// "#" signs around other words stay as they are.
std::string fillReportTemplate(std::string_view form, const std::vector<SReportValue>& values);

// Fills the shipped form and opens it in the browser. Failures go to
// `IApp::reportError` under the label of their stage: "read
// problemreport.html", "read log.txt", "send problem report"; no file is
// left behind then. A null log file counts as an unreadable one.
void sendProblemReport(IApp& app, korvo::IURI* logFile);

}
