// The language manager: lists the packs of the language folder and loads
// at construction the first one that works of, in turn, the pack the user
// chose ("langPack"), the best match of the user's stored language
// ("langID"), of the locale's language, of the installation's
// ("defaultLangID") and of "en-us". Without a usable pack every text is the
// program's own English default.
//
// The settings and the chooser are kept without a reference: the
// application object, which owns the manager, provides them.
#pragma once

#include "korvo/Object.h"
#include "korvo/SimpleArray.h"
#include "lumivex/shell/language/LangPackFile.h"
#include "lumivex/shell/language/LanguageChooser.h"
#include "lumivex/shell/language/LanguageManager.h"
#include "lumivex/shell/language/LanguageSettings.h"

#include <memory>
#include <string>

namespace lvx {

class CLanguageManager : public korvo::CObject, public ILanguageManager {
public:
    // A null chooser makes changeLanguage do nothing.
    CLanguageManager(ILanguageSettings& settings, ILanguageChooser* chooser);
    CLanguageManager(const CLanguageManager&) = delete;
    CLanguageManager& operator=(const CLanguageManager&) = delete;

    int32_t getLanguageCount() override;
    // CInvalidArgError for an index outside the list.
    korvo::P<CLangDesc> getLanguage(int32_t index) override;
    langid::CLanguageID getCurrentLanguageID() override;
    int32_t getCurrentIndex() override;
    langid::CLanguageID getUserDefaultLanguageID() override;
    // CInvalidArgError for an index outside the list.
    void selectLanguage(int32_t index) override;
    void changeLanguage() override;
    korvo::P<korvo::IStringLocalizer> getStringLocalizer() override;
    korvo::P<korvo::IURI> findLocalizedFile(const korvo::IURI& folder, const korvo::String& prefix,
                                            const korvo::String& extension, ELocalizedEntry kind) override;

private:
    void listPacks();
    void chooseStartLanguage();
    void loadStoredChoice();
    void moveInstallationLanguage();
    void loadBestMatch();
    // Loads the whole pack; false, with an empty table, when it fails or is
    // not one of this program's.
    bool loadPack(const korvo::IURI& uri);
    void checkIndex(int32_t index, const char* methodName);
    // The per-user or per-machine value; the default also when the store fails.
    korvo::String userSetting(const char* name, const korvo::String& defaultText);
    korvo::String machineSetting(const char* name, const korvo::String& defaultText);

    ILanguageSettings& m_settings;
    ILanguageChooser* m_chooser;
    std::u16string m_folderPath;
    korvo::TSimpleArray<korvo::P<CLangDesc>> m_packs;
    std::shared_ptr<CLangPackFile> m_loadedPack;
    bool m_loaded = false;
    langid::CLanguageID m_fallbackLanguage;
    int32_t m_currentIndex = -1;
    korvo::P<korvo::IStringLocalizer> m_localizer;
};

}
