// What the language tests share: wide texts as UTF-8 for messages, pack
// files written with the pack compiler's writer, a settings double, a
// scripted language choice, a recording message-box factory and a fixture
// with a language folder and the tests' system service.
#pragma once

#include "lumivex/shell/language/CLanguageManager.h"
#include "lumivex/shell/language/LanguageChooser.h"
#include "lumivex/shell/language/LanguageSettings.h"
#include "tools/langpack/LangPackWriter.h"

#include "korvo/Object.h"
#include "korvo/gui/window/MessageBox.h"
#include "korvo/windows/WideText.h"

#include "support/FileText.h"
#include "support/ScopedEnvironment.h"
#include "support/StringText.h"
#include "support/TemporaryFolder.h"
#include "support/TestSystem.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace langtest {

inline std::string utf8(std::u16string_view units)
{
    return testsupport::utf8(korvo::win32::stringOfWideText(units));
}

// A pack of the tag with the texts, for the program's own application.
inline langpack::SPackSource packSource(std::u16string tag, std::vector<langpack::SPackText> texts = {})
{
    langpack::SPackSource source;
    source.language = std::move(tag);
    source.texts = std::move(texts);
    return source;
}

inline std::string stringBytes(const std::optional<std::u16string>& text)
{
    std::string bytes;
    langpack::appendString(bytes, text);
    return bytes;
}

// The header chunks of a pack: "lang" with the tag and absent names, "apid"
// with the application and an absent second identifier.
inline std::string langChunk(const std::u16string& tag)
{
    return langpack::chunk("lang", stringBytes(tag) + stringBytes(std::nullopt) + stringBytes(std::nullopt));
}

inline std::string apidChunk(const std::u16string& application = u"Lumivex")
{
    return langpack::chunk("apid", stringBytes(application) + stringBytes(std::nullopt));
}

// The settings stores in memory; an absent value is not in the map.
class CFakeLanguageSettings : public korvo::CObject, public lvx::ILanguageSettings {
public:
    explicit CFakeLanguageSettings(korvo::P<korvo::IURI> languageFolder)
        : m_languageFolder(std::move(languageFolder))
    {
    }

    korvo::P<korvo::IURI> getLanguageFolder() override { return m_languageFolder; }
    korvo::String getUserString(const korvo::String& name, const korvo::String& defaultText) override
    {
        return valueOf(user, name, defaultText);
    }
    void setUserString(const korvo::String& name, const korvo::String& text) override
    {
        user[testsupport::utf8(name)] = testsupport::utf8(text);
        ++userWrites;
    }
    korvo::String getMachineString(const korvo::String& name, const korvo::String& defaultText) override
    {
        return valueOf(machine, name, defaultText);
    }
    void removeMachineValue(const korvo::String& name) override { machine.erase(testsupport::utf8(name)); }

    std::map<std::string, std::string> user;
    std::map<std::string, std::string> machine;
    int userWrites = 0;

private:
    static korvo::String valueOf(const std::map<std::string, std::string>& store, const korvo::String& name,
                                 const korvo::String& defaultText)
    {
        const auto found = store.find(testsupport::utf8(name));
        return found == store.end() ? defaultText : testsupport::fromUtf8(found->second);
    }

    korvo::P<korvo::IURI> m_languageFolder;
};

// Answers the language choice as told and remembers what it was shown.
class CScriptedChooser : public korvo::CObject, public lvx::ILanguageChooser {
public:
    CScriptedChooser(bool confirmed, int32_t selectedIndex) : m_confirmed(confirmed), m_selectedIndex(selectedIndex)
    {
    }

    bool chooseLanguage(lvx::ILanguageManager& manager, int32_t& selectedIndex) override
    {
        ++calls;
        shownCount = manager.getLanguageCount();
        shownCurrentIndex = manager.getCurrentIndex();
        selectedIndex = m_selectedIndex;
        return m_confirmed;
    }
    korvo::gui::IWindow* getOwnerWindow() override { return nullptr; }

    int calls = 0;
    int32_t shownCount = -1;
    int32_t shownCurrentIndex = -2;

private:
    bool m_confirmed;
    int32_t m_selectedIndex;
};

// Answers OK to every box and keeps the boxes' titles and texts.
class CRecordingMessageBoxFactory : public korvo::CObject, public korvo::gui::IMessageBoxFactory {
public:
    korvo::P<korvo::gui::IMessageBox> createMessageBox(const korvo::String&, const korvo::String&, int32_t,
                                                       int32_t) override
    {
        return {};
    }
    int32_t showMessageBox(korvo::gui::IWindow*, const korvo::String& title, const korvo::String& text,
                           int32_t iconKind, int32_t buttonSet) override
    {
        shown.push_back({testsupport::utf8(title), testsupport::utf8(text), iconKind, buttonSet});
        return korvo::gui::messageBoxAnswerOk;
    }

    struct SShown {
        std::string title;
        std::string text;
        int32_t iconKind;
        int32_t buttonSet;
    };
    std::vector<SShown> shown;
};

// A language folder "lang/" in a temporary folder, its settings, the tests'
// system service and no locale variables (each test sets what it needs).
class LanguageFolderFixture : public testing::Test {
protected:
    LanguageFolderFixture() : m_system(korvo::adopt(new testsupport::CTestSystem))
    {
        std::filesystem::create_directory(languageFolder());
        settings = korvo::adopt(new CFakeLanguageSettings(
            korvo::nativePathToURI(testsupport::fromUtf8(languageFolder().string() + "/"))));
        for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"})
            environment.unset(variable);
    }

    std::filesystem::path languageFolder() const { return m_root.path() / "lang"; }
    std::filesystem::path packPath(const std::string& tag) const
    {
        return languageFolder() / ("Lumivex-" + tag + ".quilLang");
    }
    // The URI text of a file of the language folder, as the manager makes it.
    std::string packURIText(const std::string& tag) const
    {
        return testsupport::textOf(korvo::nativePathToURI(testsupport::fromUtf8(packPath(tag).string())).get());
    }
    void addPack(const std::string& tag, const std::vector<langpack::SPackText>& texts = {})
    {
        std::u16string wideTag(tag.begin(), tag.end());
        testsupport::writeText(packPath(tag), langpack::writeLangPack(packSource(wideTag, texts)));
    }
    korvo::P<lvx::CLanguageManager> makeManager(lvx::ILanguageChooser* chooser = nullptr)
    {
        return korvo::adopt(new lvx::CLanguageManager(*settings, chooser));
    }

    korvo::P<CFakeLanguageSettings> settings;
    testsupport::ScopedEnvironment environment;

private:
    testsupport::TemporaryFolder m_root;
    testsupport::ScopedGlobalSystem m_system;
};

}
