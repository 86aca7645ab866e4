#include "lumivex/shell/wx/WxHost.h"

#include "korvo/Callbacks.h"
#include "korvo/System.h"
#include "winapi/linux.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <wx/app.h>
#include <wx/init.h>
#include <wx/log.h>
#include <wx/translation.h>

namespace lvx {

namespace {

// The library's application object; the program's behaviour is elsewhere.
class CWXApp : public wxApp {};

wxAppConsole* createWxApp()
{
    wxApp::CheckBuildOptions(WX_BUILD_OPTIONS_SIGNATURE, "the program");
    return new CWXApp;
}

void printAssert(const wxString& file, int line, const wxString& function, const wxString& condition,
                 const wxString& message)
{
    std::fprintf(stderr, "wxWidgets assertion %s failed in %s (%s:%d): %s\n", condition.utf8_str().data(),
                 function.utf8_str().data(), file.utf8_str().data(), line, message.utf8_str().data());
}

bool wxStarted = false;

}

bool CWXIdleHandler::processIdle(korvo::IBase*)
{
    if (!wxTheApp)
        return false;
    // As the library's own loop does when it falls idle: the queued events
    // first (CallAfter, events posted from other threads), then idle events.
    wxTheApp->ProcessPendingEvents();
    return wxTheApp->ProcessIdle();
}

bool startWxLibrary()
{
    // The display backend and the library share one X connection kind.
    setenv("GDK_BACKEND", "x11", 0);
    wxApp::SetInitializerFunction(createWxApp);
    wxSetAssertHandler(printAssert);
    char programName[] = "x";
    char* arguments[] = {programName, nullptr};
    int count = 1;
    if (!wxEntryStart(count, arguments))
        return false;
    delete wxLog::SetActiveTarget(new wxLogStderr);
    wxStarted = true;
    return true;
}

void stopWxLibrary()
{
    if (!wxStarted)
        return;
    wxEntryCleanup();
    wxStarted = false;
}

void useLanguageInLibraryDialogs(std::u16string_view tag)
{
    const std::u16string text(tag);
    winapi::setToolkitLanguage(text.c_str());
    // Its catalogs are found through the application object.
    if (!wxTheApp)
        return;
    // The library's catalogs name languages "de" or "de_CH".
    std::string language;
    for (const char16_t c : tag) {
        if (c > 0x7F)
            return;
        language.push_back(c == u'-' ? '_' : static_cast<char>(c));
    }
    if (const size_t underscore = language.find('_'); underscore != std::string::npos)
        for (size_t at = underscore + 1; at < language.size(); ++at)
            language[at] = static_cast<char>(std::toupper(static_cast<unsigned char>(language[at])));
    // A new object: catalogs already loaded stay in their language.
    auto* translations = new wxTranslations;
    translations->SetLanguage(wxString::FromAscii(language.c_str()));
    translations->AddStdCatalog();
    wxTranslations::Set(translations);
}

void installWxIdleBridge()
{
    const korvo::P<CWXIdleHandler> handler = korvo::adopt(new CWXIdleHandler);
    korvo::CCallbackRecord record = korvo::makeMethodCallback(handler.get(), &CWXIdleHandler::processIdle);
    // The record keeps the handler for the rest of the run.
    record.bHoldsReference = true;
    korvo::addCallback(korvo::ISystem::global->getIdleHandlers(), record);
}

}
