/*
 * Turns the header of one pack file into the description that the language list shows. A read
 * starts from the reset state, loads the header into a local pack object and converts its texts,
 * so the description ends up either filled or reset.
 */
#include "lumivex/shell/language/LangDesc.h"

#include "korvo/CURI.h"
#include "korvo/System.h"
#include "korvo/windows/WideText.h"
#include "lumivex/shell/language/LangPackFile.h"

#include <exception>

namespace lvx {

CLangDesc::CLangDesc()
{
    reset();
}

void CLangDesc::reset()
{
    m_language = langid::CLanguageID();
    m_fileURI = korvo::adopt<korvo::IURI>(new korvo::CURI);
    m_comment = korvo::String::emptyUTF8();
    m_nativeName = korvo::String::emptyUTF8();
    m_secondNativeName = korvo::String::emptyUTF8();
}

bool CLangDesc::read(const korvo::IURI& fileURI)
{
    reset();
    try {
        CLangPackFile pack;
        pack.loadHeader(korvo::win32::wideTextOf(korvo::uriToNativePath(&fileURI, false)));
        // No second reset is needed on this way out: the members are still as reset() left them.
        if (pack.getApplicationId().isAbsent() || pack.getApplicationId().view() != langPackApplicationId)
            return false;
        m_language = pack.getLanguage();
        m_fileURI = fileURI.clone();
        m_comment = korvo::win32::stringOfWideText(pack.getComment().view());
        m_nativeName = korvo::win32::stringOfWideText(pack.getNativeName().view());
        m_secondNativeName = korvo::win32::stringOfWideText(pack.getSecondNativeName().view());
        return true;
    } catch (...) {
        // The exception may come after some members were filled, so they are cleared together.
        reset();
        return false;
    }
}

}
