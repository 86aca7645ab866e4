// The program's side of the online-services library: the product data it
// is given, the web links made for link keys, the news channels of the run
// and the modal update checks. GUI thread only.
#pragma once

#include "korvo/P.h"
#include "korvo/String.h"
#include "korvo/URI.h"
#include "winapi/quil_inet.h"

#include <cstdint>

namespace lvx {

// The program as the online services and the problem report know it.
constexpr const char* productIdentifier = "4715";

struct SProductData {
    korvo::String version;
    korvo::String edition;
    // The interface language's tag.
    korvo::String language;
};

class COnlineServices {
public:
    explicit COnlineServices(SProductData product);
    // Destroys the news channels when they were made.
    ~COnlineServices();
    COnlineServices(const COnlineServices&) = delete;
    COnlineServices& operator=(const COnlineServices&) = delete;

    // The address of the link key, made anew by the library.
    korvo::P<korvo::IURI> makeLinkURI(const korvo::String& linkKey) const;

    // Makes the news-channel object and gives it the program's folder, its
    // registry keys and the product data; nothing more when the library
    // makes none.
    void prepareNews(const korvo::IURI& programFolder);
    // Starts the automatic news check over the main window; true when the
    // library asks the program to end.
    bool startNews(HWND mainWindow);
    bool hasNewsChannels() const;
    void configureNews(HWND parent);

    // The library's modal update check with the flag; true when it asks the
    // program to end.
    bool runUpdateCheck(uint32_t flag, const korvo::IURI& programFolder, HWND parent) const;

private:
    SProductData m_product;
    QINET_HANDLE m_news = 0;
};

}
