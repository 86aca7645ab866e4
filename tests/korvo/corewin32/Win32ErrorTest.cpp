/*
 * Checks the text that getWin32ErrorText gives for a system error code, and the exception that
 * throwWin32Error makes of a code, a message template and an optional object. The expected system
 * texts are fetched with FormatMessageW at run time, so they are not tied to one language. The
 * codes for a missing file or path must give a CFileNotFoundError, which names the URI when the
 * object leads to one; the other codes in the table give a CError.
 */
#include "korvo/corewin32/Win32Error.h"
#include "korvo/CURI.h"
#include "korvo/Errors.h"
#include "support/StringText.h"
#include "winapi/kernel32.h"

#include <gtest/gtest.h>
#include <string>
#include <typeinfo>

using namespace korvo;
using korvo::win32::getWin32ErrorText;
using korvo::win32::throwWin32Error;
using testsupport::utf8;

namespace {

// The layer's text of `code` as FormatMessageW gives it, line break included.
std::string systemText(DWORD code)
{
    LPWSTR buffer = nullptr;
    // With FORMAT_MESSAGE_ALLOCATE_BUFFER the system allocates the text and stores its address
    // through this argument, hence the cast. The caller must release it with LocalFree, here after
    // the text has been copied.
    const DWORD length = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM, nullptr, code,
                                        0, reinterpret_cast<LPWSTR>(&buffer), 0, nullptr);
    EXPECT_NE(length, 0u);
    const std::string text = utf8(String::fromWideCount(buffer, static_cast<int32_t>(length)));
    LocalFree(buffer);
    return text;
}

class CPlainObject : public CObject {};

// Stands for a URI through the delegate of its casts.
class CURIHolder : public CObject {
public:
    explicit CURIHolder(P<IURI> uri) : m_uri(std::move(uri)) {}
    // Sends each cast to the held URI, whatever type is asked for. The delegate is a raw pointer
    // that m_uri keeps good.
    bool queryCast(const std::type_info&, IBase*& delegate, SSubObject*&) override
    {
        delegate = m_uri.get();
        return true;
    }

private:
    P<IURI> m_uri;
};

}

TEST(Win32Error, textLosesOnlyTheTrailingLineBreak)
{
    for (const DWORD code : {ERROR_ACCESS_DENIED, ERROR_DISK_FULL, ERROR_SHARING_VIOLATION}) {
        SCOPED_TRACE(code);
        const std::string full = systemText(code);
        // Keeps the size() - 2 below from wrapping around on a short text.
        ASSERT_GT(full.size(), 2u);
        ASSERT_EQ(full.substr(full.size() - 2), "\r\n");
        EXPECT_EQ(utf8(getWin32ErrorText(code)), full.substr(0, full.size() - 2));
    }
}

// An unknown code gives a string that is empty but not null; String tells the two apart.
TEST(Win32Error, unknownCodeGivesTheEmptyText)
{
    for (const DWORD code : {0x12345u, 0xFFFFFFFFu}) {
        SCOPED_TRACE(code);
        const String text = getWin32ErrorText(code);
        EXPECT_TRUE(text.isNotNull());
        EXPECT_TRUE(text.isEmpty());
    }
}

// Each placeholder takes the system's text, a null template gives that text alone, and a template
// without a placeholder stays as it is. The not-found codes leave the template out: "x
// %ERRORDESC%" still gives "The file was not found."
TEST(Win32Error, throwsTheClassForTheCode)
{
    const P<IURI> uri = createURI(String("file:///home/me/a.jpg"));
    const P<IBase> plain = adopt(new CPlainObject);
    const P<IBase> holder = adopt(new CURIHolder(uri));
    const std::string accessText = utf8(getWin32ErrorText(ERROR_ACCESS_DENIED));
    const std::string fileNotFound = "The file was not found.";
    const std::string aJpgNotFound = "The file 'file:///home/me/a.jpg' was not found.";
    ASSERT_FALSE(accessText.empty());

    const struct {
        const char* what;
        DWORD code;
        const char* messageTemplate;
        IBase* object;
        // A reference, because std::type_info cannot be copied; the objects that typeid names live
        // until the program ends.
        const std::type_info& type;
        std::string description;
        bool namesURI;
    } cases[] = {
        {"template", ERROR_ACCESS_DENIED, "Cannot open (%ERRORDESC%).", nullptr, typeid(CError),
         "Cannot open (" + accessText + ").", false},
        {"placeholder twice", ERROR_ACCESS_DENIED, "%ERRORDESC% / %ERRORDESC%", plain.get(), typeid(CError),
         accessText + " / " + accessText, false},
        {"null template", ERROR_ACCESS_DENIED, nullptr, uri.get(), typeid(CError), accessText, false},
        {"template without placeholder", ERROR_DISK_FULL, "Disk trouble.", nullptr, typeid(CError), "Disk trouble.",
         false},
        {"unknown code", 0x12345u, "Failed (%ERRORDESC%).", nullptr, typeid(CError), "Failed ().", false},
        {"file not found with a URI and a template", ERROR_FILE_NOT_FOUND, "Cannot open (%ERRORDESC%).", uri.get(),
         typeid(CFileNotFoundError), aJpgNotFound, true},
        {"path not found through a delegate", ERROR_PATH_NOT_FOUND, nullptr, holder.get(),
         typeid(CFileNotFoundError), aJpgNotFound, true},
        {"path not found, no URI", ERROR_PATH_NOT_FOUND, nullptr, plain.get(), typeid(CFileNotFoundError),
         fileNotFound, false},
        {"file not found, no object", ERROR_FILE_NOT_FOUND, "x %ERRORDESC%", nullptr, typeid(CFileNotFoundError),
         fileNotFound, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            // A missing template is passed as a null String, not as one made from a null pointer.
            throwWin32Error(c.code, c.messageTemplate ? String(c.messageTemplate) : String(), c.object);
        } catch (const CException& error) {
            // Compares the class of the thrown object itself, so a class derived from the expected
            // one does not pass.
            EXPECT_EQ(typeid(error), c.type);
            EXPECT_EQ(utf8(error.getTitle()), "Error");
            EXPECT_EQ(utf8(error.getDescription()), c.description);
            if (const auto* fileError = dynamic_cast<const CFileNotFoundError*>(&error)) {
                const P<IURI> named = fileError->getURI();
                EXPECT_EQ(bool(named), c.namesURI);
                if (named) {
                    EXPECT_EQ(utf8(named->toString()), utf8(uri->toString()));
                }
            }
            // Skips the failure below, which is reached only when the call returns without
            // throwing.
            continue;
        }
        ADD_FAILURE() << "nothing thrown";
    }
}
