/*
 * Decides at start which language pack supplies the program's texts, and stores the user's choice
 * for the next start. Construction lists the packs, tries the stored choice and then the best
 * matches, and wraps the loaded string table in the localizer. Every attempt goes through
 * loadPack, which fills the same pack object and sets m_loaded and m_currentIndex. A later
 * selection only writes settings; the loaded texts stay as they are until the program is started
 * again. Localized files are found with a similar list of languages in falling order of
 * preference.
 */
#include "lumivex/shell/language/CLanguageManager.h"

#include "korvo/CURI.h"
#include "korvo/Errors.h"
#include "korvo/System.h"
#include "korvo/gui/window/MessageBox.h"
#include "korvo/windows/WideText.h"
#include "lumivex/shell/language/LangPackSearch.h"
#include "lumivex/shell/language/LocaleLanguage.h"
#include "lumivex/shell/language/StringMapStringLocalizer.h"
#include "winapi/kernel32.h"

#include <exception>

namespace lvx {

namespace {

// Packs are files named like "Lumivex-*.quilLang" directly in the language folder.
constexpr char16_t packPrefix[] = u"Lumivex-";
constexpr char16_t packExtension[] = u".quilLang";
constexpr char16_t fallbackTag[] = u"en-us";

}

CLanguageManager::CLanguageManager(ILanguageSettings& settings, ILanguageChooser* chooser)
    : m_settings(settings)
    , m_chooser(chooser)
    , m_loadedPack(std::make_shared<CLangPackFile>())
    , m_fallbackLanguage(fallbackTag)
{
    // The order matters: listPacks needs the folder path, and loadPack, called while choosing,
    // looks up its index in the finished list.
    m_folderPath = korvo::win32::wideTextOf(korvo::uriToNativePath(m_settings.getLanguageFolder().get(), false));
    listPacks();
    chooseStartLanguage();
    // The pointer refers to the table but shares ownership of the whole pack file, so the table
    // lives as long as the localizer uses it. If no pack was loaded, the localizer works on an
    // empty table.
    const std::shared_ptr<CLangPackStringTable> table(m_loadedPack, &m_loadedPack->getStringTable());
    m_localizer = korvo::adopt<korvo::IStringLocalizer>(new CStringMapStringLocalizer(table));
}

void CLanguageManager::listPacks()
{
    std::u16string pattern(packPrefix);
    pattern += u'*';
    pattern += packExtension;
    WIN32_FIND_DATAW found;
    const HANDLE search = FindFirstFileW(joinNativePath(m_folderPath, pattern).c_str(), &found);
    // Also the result when no file matches. The list then stays empty, and there is no handle to
    // close.
    if (search == INVALID_HANDLE_VALUE)
        return;
    do {
        const std::u16string_view name(found.cFileName);
        // Skips folders and names that don't really end in the extension. In a do-while loop,
        // continue goes to the condition, so the search still moves on.
        if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) || !endsWithIgnoringCase(name, packExtension))
            continue;
        const korvo::P<korvo::IURI> uri =
            korvo::nativePathToURI(korvo::win32::stringOfWideText(joinNativePath(m_folderPath, name)));
        const korvo::P<CLangDesc> pack = korvo::adopt(new CLangDesc);
        // A pack whose description can't be read is not offered in the list.
        if (pack->read(*uri))
            m_packs.add(pack);
    } while (FindNextFileW(search, &found));
    FindClose(search);
}

void CLanguageManager::chooseStartLanguage()
{
    try {
        // The move comes before loadBestMatch, so that a language taken over from the installation
        // already counts as the user's stored one at this start. If the move throws after the
        // stored pack was loaded, m_loaded remains true and that pack is kept.
        loadStoredChoice();
        moveInstallationLanguage();
    } catch (const std::exception&) {
        // A store that fails is as good as an absent setting.
    }
    if (!m_loaded)
        loadBestMatch();
}

void CLanguageManager::loadStoredChoice()
{
    const korvo::String storedPack = m_settings.getUserString(korvo::String("langPack"), korvo::String());
    if (storedPack.isNull())
        return;
    const korvo::CURI reference(storedPack);
    // The setting may hold a relative address, which is resolved against the language folder; an
    // absolute one stays as it is.
    const korvo::CURI resolved(reference, *m_settings.getLanguageFolder());
    // The result shows in m_loaded, which chooseStartLanguage checks.
    loadPack(resolved);
}

// The language an installation sets becomes the user's own at the first start.
void CLanguageManager::moveInstallationLanguage()
{
    const korvo::String defaultLanguage =
        m_settings.getMachineString(korvo::String("defaultLangID"), korvo::String());
    // A language the user already has is never overwritten; the machine's value then stays where
    // it is.
    if (defaultLanguage.isNull() || m_settings.getUserString(korvo::String("langID"), korvo::String()).isNotNull())
        return;
    // Written before the machine's value is removed, so a failure between the two steps loses
    // nothing. If the removal fails, the next start finds the user's value and returns early.
    m_settings.setUserString(korvo::String("langID"), defaultLanguage);
    m_settings.removeMachineValue(korvo::String("defaultLangID"));
}

// Collects the wanted languages in order of preference, then takes the first pack that loads. With
// nothing stored and the locale de-DE, the list is de-DE, en-us, en-us; the repeated entry only
// costs another scan.
void CLanguageManager::loadBestMatch()
{
    korvo::TSimpleArray<langid::CLanguageID> requested(10);
    const korvo::String storedLanguage = userSetting("langID", korvo::String());
    if (storedLanguage.isNotNull())
        requested.add(langid::CLanguageID(korvo::win32::wideTextOf(storedLanguage)));
    // Left out when the locale yields no language text.
    const langid::CLanguageID userLanguage = getUserDefaultLanguageID();
    if (!userLanguage.getText().empty())
        requested.add(userLanguage);
    requested.add(
        langid::CLanguageID(korvo::win32::wideTextOf(machineSetting("defaultLangID", korvo::String(fallbackTag)))));
    requested.add(m_fallbackLanguage);

    for (int32_t i = 0; i < requested.m_nSize; ++i) {
        // One language can have several matching files. They are tried in the order the scan
        // returns them, so a damaged pack doesn't hide a usable one.
        for (const SLangPackMatch& match :
             scanLangPackFolder(packExtension, requested.getAt(i), m_folderPath, packPrefix)) {
            if (loadPack(*korvo::nativePathToURI(korvo::win32::stringOfWideText(match.fullPath))))
                return;
        }
    }
}

bool CLanguageManager::loadPack(const korvo::IURI& uri)
{
    // The table belongs to the pack object that every attempt reuses, so clearing it here also
    // empties what the localizer sees.
    CLangPackStringTable& table = m_loadedPack->getStringTable();
    try {
        m_loadedPack->load(korvo::win32::wideTextOf(korvo::uriToNativePath(&uri, false)));
    } catch (...) {
        // Drops whatever was read before the failure, so that no half-loaded pack supplies texts.
        table.clear();
        m_loaded = false;
        return false;
    }
    // Absence is tested first, before the id's text is looked at. A pack without an id is refused
    // like one with a foreign id.
    if (m_loadedPack->getApplicationId().isAbsent()
        || m_loadedPack->getApplicationId().view() != langPackApplicationId) {
        table.clear();
        m_loaded = false;
        return false;
    }
    // Stays -1 if the loaded file is not in the list, for instance a stored pack from another
    // folder. Both searches stop at the first hit, and the second one runs only if the first found
    // nothing.
    m_currentIndex = -1;
    const korvo::String uriText = uri.getText();
    // The pack of that very file, else one whose address differs only in case.
    for (int32_t i = 0; i < m_packs.m_nSize && m_currentIndex < 0; ++i) {
        if (m_packs.getAt(i)->getFileURI()->getText().equals(uriText))
            m_currentIndex = i;
    }
    for (int32_t i = 0; i < m_packs.m_nSize && m_currentIndex < 0; ++i) {
        if (m_packs.getAt(i)->getFileURI()->getText()->equalsIgnoreCase(uriText, 0, -1))
            m_currentIndex = i;
    }
    m_loaded = true;
    return true;
}

// Used where a failing store must not end the search for a language. loadStoredChoice and
// moveInstallationLanguage read the settings directly, because chooseStartLanguage catches for
// them.
korvo::String CLanguageManager::userSetting(const char* name, const korvo::String& defaultText)
{
    try {
        return m_settings.getUserString(korvo::String(name), defaultText);
    } catch (const std::exception&) {
        return defaultText;
    }
}

korvo::String CLanguageManager::machineSetting(const char* name, const korvo::String& defaultText)
{
    try {
        return m_settings.getMachineString(korvo::String(name), defaultText);
    } catch (const std::exception&) {
        return defaultText;
    }
}

// The error carries the bad index and the name of the calling method.
void CLanguageManager::checkIndex(int32_t index, const char* methodName)
{
    if (index < 0 || index >= m_packs.m_nSize)
        throw korvo::CInvalidArgError(korvo::String::fromInt(index), korvo::String(methodName));
}

int32_t CLanguageManager::getLanguageCount()
{
    return m_packs.m_nSize;
}

korvo::P<CLangDesc> CLanguageManager::getLanguage(int32_t index)
{
    checkIndex(index, "lvx::CLanguageManager::getLanguage");
    return m_packs.getAt(index);
}

// Reports the language of the loaded pack, not one selected since; without a pack it is "en-us",
// matching the built-in English texts.
langid::CLanguageID CLanguageManager::getCurrentLanguageID()
{
    return m_loaded ? m_loadedPack->getLanguage() : m_fallbackLanguage;
}

int32_t CLanguageManager::getCurrentIndex()
{
    return m_currentIndex;
}

langid::CLanguageID CLanguageManager::getUserDefaultLanguageID()
{
    return langid::userDefaultLanguageTag();
}

// Stores the pack's address and its language. Should that file be gone at the next start,
// loadBestMatch can still look for another pack of the same language.
void CLanguageManager::selectLanguage(int32_t index)
{
    checkIndex(index, "lvx::CLanguageManager::selectLanguage");
    const CLangDesc& pack = *m_packs.getAt(index);
    m_settings.setUserString(korvo::String("langPack"), pack.getFileURI()->getText());
    m_settings.setUserString(korvo::String("langID"), korvo::win32::stringOfWideText(pack.getLanguage().getText()));
}

void CLanguageManager::changeLanguage()
{
    if (!m_chooser)
        return;
    int32_t selectedIndex = -1;
    // A false answer and an index of -1 both mean that nothing was chosen, and nothing is stored.
    if (!m_chooser->chooseLanguage(*this, selectedIndex) || selectedIndex == -1)
        return;
    // Stored before the comparison below, so going back to the running language replaces another
    // choice made earlier in the same session. Only the message is left out in that case, as the
    // next start changes nothing.
    selectLanguage(selectedIndex);
    if (selectedIndex == m_currentIndex)
        return;
    korvo::gui::showMessageBox(
        m_chooser->getOwnerWindow(),
        korvo::localize(korvo::String("lvx.CLanguageManager.LangChangeNextStart.Title"),
                        korvo::String("Language Change")),
        korvo::localize(korvo::String("lvx.CLanguageManager.LangChangeNextStart"),
                        korvo::String("The new language will become active the next time the program is started.")),
        korvo::gui::messageBoxInformation, korvo::gui::messageBoxOk);
}

korvo::P<korvo::IStringLocalizer> CLanguageManager::getStringLocalizer()
{
    return m_localizer;
}

// Looks for a file in the language now in use, then in the locale's, the installation's and
// "en-us", and returns the first match of the first language that has one, or null if none has.
// The stored "langID" is not asked, so files follow the texts on display rather than a choice
// waiting for the next start.
korvo::P<korvo::IURI> CLanguageManager::findLocalizedFile(const korvo::IURI& folder, const korvo::String& prefix,
                                                          const korvo::String& extension, ELocalizedEntry kind)
{
    korvo::TSimpleArray<langid::CLanguageID> requested(10);
    requested.add(getCurrentLanguageID());
    const langid::CLanguageID userLanguage = getUserDefaultLanguageID();
    if (!userLanguage.getText().empty())
        requested.add(userLanguage);
    requested.add(
        langid::CLanguageID(korvo::win32::wideTextOf(machineSetting("defaultLangID", korvo::String(fallbackTag)))));
    requested.add(m_fallbackLanguage);

    const std::u16string folderPath = korvo::win32::wideTextOf(korvo::uriToNativePath(&folder, false));
    const std::u16string prefixUnits = korvo::win32::wideTextOf(prefix);
    const std::u16string extensionUnits = korvo::win32::wideTextOf(extension);
    for (int32_t i = 0; i < requested.m_nSize; ++i) {
        const std::vector<SLangPackMatch> matches =
            scanLangPackFolder(extensionUnits, requested.getAt(i), folderPath, prefixUnits, kind);
        if (!matches.empty())
            return korvo::nativePathToURI(korvo::win32::stringOfWideText(matches.front().fullPath));
    }
    return nullptr;
}

}
