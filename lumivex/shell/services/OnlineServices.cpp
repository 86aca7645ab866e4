/*
 * Passes the product data and the program's folder to the quil_inet library as C strings and turns
 * its answers into values the program can use. The news handle lives in m_news from prepareNews to
 * the destructor; while it is 0, the other news calls do nothing or answer false. An update check
 * works on a handle of its own, which it makes and destroys within one call, so it leaves the news
 * handle alone.
 */
#include "lumivex/shell/services/OnlineServices.h"

#include "korvo/CURI.h"
#include "korvo/System.h"
#include "korvo/windows/WideText.h"
#include "winapi/ole32.h"

#include <string>

namespace lvx {

namespace {

// The product's identifier towards the library and the maker's services.
constexpr const char* newsKey = "Software\\Quillomar\\Quillomar Lumivex 3\\quil_inet";
constexpr const char* updateKey = "Software\\Quillomar\\Quillomar Lumivex 3\\InfoChannels";
// Joined to the caller's flag by a bitwise or, so a caller can add bits to these but not clear
// them.
constexpr uint32_t updateCheckFlags = 0x319;
constexpr int32_t endProgramAfterNews = -1;
constexpr int32_t endProgramAfterUpdate = 3;

// Latin-1 bytes of the text; '?' for characters beyond it.
std::string latin1Of(const korvo::String& text)
{
    std::string bytes;
    // Goes by UTF-16 units: U+00E9 becomes the single byte 0xE9, while a surrogate pair becomes
    // two question marks.
    for (const char16_t unit : korvo::win32::wideTextOf(text))
        bytes += unit < 0x100 ? static_cast<char>(unit) : '?';
    return bytes;
}

std::u16string nativeFolderOf(const korvo::IURI& folder)
{
    return korvo::win32::wideTextOf(korvo::uriToNativePath(&folder, false));
}

}

COnlineServices::COnlineServices(SProductData product) : m_product(std::move(product))
{
}

COnlineServices::~COnlineServices()
{
    if (m_news)
        qinet_InfoCheckDestroy(m_news);
}

korvo::P<korvo::IURI> COnlineServices::makeLinkURI(const korvo::String& linkKey) const
{
    // The temporary strings live until the end of the whole call expression, so their c_str()
    // pointers hold while the library reads them.
    char* address =
        qinet_MakeLinkTargetURL(latin1Of(linkKey).c_str(), productIdentifier, latin1Of(m_product.version).c_str(),
                                latin1Of(m_product.edition).c_str(), latin1Of(m_product.language).c_str(), 0);
    if (!address)
        return nullptr;
    // The text is read out before CoTaskMemFree, because the library's buffer belongs to this
    // caller and is gone after that.
    const korvo::String text = korvo::String::fromLatin1(address);
    CoTaskMemFree(address);
    return korvo::adopt<korvo::IURI>(new korvo::CURI(text));
}

void COnlineServices::prepareNews(const korvo::IURI& programFolder)
{
    qinet_Init();
    m_news = qinet_InfoCheckCreate();
    if (!m_news)
        return;
    // Held in a named variable so that the pointer given to the library outlives the statement
    // that made the text.
    const std::u16string folder = nativeFolderOf(programFolder);
    qinet_InfoCheckSetBaseFolder(m_news, folder.c_str());
    qinet_InfoCheckSetRegistryKey(m_news, HKEY_LOCAL_MACHINE, newsKey);
    qinet_InfoCheckSetUserRegistryKey(m_news, HKEY_CURRENT_USER, newsKey);
    qinet_InfoCheckSetProduct(m_news, productIdentifier);
    qinet_InfoCheckSetProductEdition(m_news, latin1Of(m_product.edition).c_str());
    qinet_InfoCheckSetProductVersion(m_news, latin1Of(m_product.version).c_str());
    qinet_InfoCheckSetProductLang(m_news, latin1Of(m_product.language).c_str());
}

bool COnlineServices::startNews(HWND mainWindow)
{
    if (!m_news)
        return false;
    qinet_InfoCheckSetParentWindow(m_news, mainWindow);
    // Only this one answer ends the program; any other result lets it go on.
    return qinet_InfoCheckStartAllAuto(m_news) == endProgramAfterNews;
}

bool COnlineServices::hasNewsChannels() const
{
    return m_news && qinet_InfoCheckHasChannels(m_news) != 0;
}

void COnlineServices::configureNews(HWND parent)
{
    if (m_news)
        qinet_InfoCheckDoConfig(m_news, parent);
}

bool COnlineServices::runUpdateCheck(uint32_t flag, const korvo::IURI& programFolder, HWND parent) const
{
    const QINET_HANDLE updates = qinet_UpdateManagerCreate();
    if (!updates)
        return false;
    const std::u16string folder = nativeFolderOf(programFolder);
    qinet_UpdateManagerSetBaseFolder(updates, folder.c_str());
    qinet_UpdateManagerSetRegistryKey(updates, HKEY_LOCAL_MACHINE, updateKey);
    qinet_UpdateManagerSetUserRegistryKey(updates, HKEY_CURRENT_USER, updateKey);
    qinet_UpdateManagerSetProduct(updates, productIdentifier);
    // These texts go over as UTF-8, unlike the Latin-1 of the news object, so the bytes differ for
    // characters from U+0080 on.
    qinet_UpdateManagerSetProductVersion(updates, korvo::win32::utf8Of(m_product.version).c_str());
    qinet_UpdateManagerSetProductEdition(updates, korvo::win32::utf8Of(m_product.edition).c_str());
    qinet_UpdateManagerSetProductLang(updates, korvo::win32::utf8Of(m_product.language).c_str());
    // A flag of 0x2, for one, reaches the library as 0x31B. The answer is kept in a local so that
    // the handle can be destroyed before returning.
    const bool endProgram =
        qinet_UpdateManagerDoModalCheck(updates, parent, flag | updateCheckFlags) == endProgramAfterUpdate;
    qinet_UpdateManagerDestroy(updates);
    return endProgram;
}

}
