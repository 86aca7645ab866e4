// The languages of the interface: the packs of the program's "lang/"
// folder, the one whose texts are in use, and the localized files (help
// files) of that language. The texts in use are fixed at start-up; a pack
// chosen later takes effect at the next start. GUI thread only.
#pragma once

#include "korvo/IBase.h"
#include "korvo/P.h"
#include "korvo/String.h"
#include "korvo/StringLocalizer.h"
#include "korvo/URI.h"
#include "lumivex/shell/language/LangDesc.h"
#include "lumivex/shell/language/LangPackSearch.h"
#include "lumivex/shell/language/LanguageID.h"

#include <cstdint>

namespace lvx {

class ILanguageManager : public virtual korvo::IBase {
public:
    // The usable packs of the folder, in the order the folder lists them.
    virtual int32_t getLanguageCount() = 0;
    virtual korvo::P<CLangDesc> getLanguage(int32_t index) = 0;
    // The language of the pack in use; "en-us" when none is.
    virtual langid::CLanguageID getCurrentLanguageID() = 0;
    // The index of the pack in use in the list; -1 when none.
    virtual int32_t getCurrentIndex() = 0;
    // The language of the user's locale; the empty tag when none is set.
    virtual langid::CLanguageID getUserDefaultLanguageID() = 0;
    // Stores the pack as the user's choice for the next start; nothing is
    // reloaded.
    virtual void selectLanguage(int32_t index) = 0;
    // Lets the user choose a pack; a choice other than the pack in use is
    // stored and announced as taking effect at the next start.
    virtual void changeLanguage() = 0;
    // The texts of the pack in use; the caller's defaults where it has none.
    virtual korvo::P<korvo::IStringLocalizer> getStringLocalizer() = 0;
    // The entry prefix + tag + extension of the kind in the folder that suits
    // the language in use best, else the user's, the installation's and
    // "en-us"; null when there is none.
    virtual korvo::P<korvo::IURI> findLocalizedFile(const korvo::IURI& folder, const korvo::String& prefix,
                                                    const korvo::String& extension, ELocalizedEntry kind) = 0;
};

}
