// The description of one installed language pack, read from its header: the
// language, the file and the texts that the language list shows.
#pragma once

#include "korvo/Object.h"
#include "korvo/P.h"
#include "korvo/String.h"
#include "korvo/URI.h"
#include "lumivex/shell/language/LanguageID.h"

namespace lvx {

class CLangDesc : public korvo::CObject {
public:
    // The empty tag, an empty URI and three empty strings.
    CLangDesc();

    // Fills the description from the header of the pack at the URI; true
    // when the pack is one of this program's ("apid" "Lumivex"). Otherwise,
    // and on every failure, false with the description reset.
    bool read(const korvo::IURI& fileURI);

    const langid::CLanguageID& getLanguage() const { return m_language; }
    const korvo::P<korvo::IURI>& getFileURI() const { return m_fileURI; }
    // Absent texts of the pack are empty strings.
    const korvo::String& getComment() const { return m_comment; }
    const korvo::String& getNativeName() const { return m_nativeName; }
    const korvo::String& getSecondNativeName() const { return m_secondNativeName; }

private:
    void reset();

    langid::CLanguageID m_language;
    korvo::P<korvo::IURI> m_fileURI;
    korvo::String m_comment;
    korvo::String m_nativeName;
    korvo::String m_secondNativeName;
};

// The application identifier of the program's packs.
inline constexpr char16_t langPackApplicationId[] = u"Lumivex";

}
