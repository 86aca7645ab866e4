/*
 * Makes the program an "open with" choice for its image extensions through a freedesktop desktop
 * entry, and takes that entry back. The verb stored in the registry links the two: the entry's
 * file name is derived from it, so a removal finds the entry even after the language has changed.
 * Registering first removes the earlier entry, then stores the verb, finds or creates a MIME type
 * for the extensions and writes the entry that lists the types. The overloads without a setup act
 * only when the feature is switched on.
 */
#include "lumivex/shell/services/FileTypeRegistration.h"

#include "korvo/Errors.h"
#include "korvo/Log.h"
#include "korvo/StringLocalizer.h"
#include "korvo/windows/RegistryFunctions.h"
#include "korvo/windows/WideText.h"
#include "lumivex/image/FileReplacement.h"
#include "lumivex/shell/App.h"
#include "lumivex/shell/AppName.h"
#include "lumivex/shell/FeatureSwitches.h"
#include "lumivex/shell/services/DesktopTool.h"
#include "lumivex/tools/ToolManager.h"
#include "winapi/kernel32.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace lvx {

namespace {

constexpr const char16_t* settingsKey = u"Software\\Quillomar\\Quillomar Lumivex 3";
// Names the value that holds the verb of the present registration; under another name, entries
// already registered would no longer be found for removal.
constexpr const char16_t* openWithValue = u"openWithValue";
constexpr const char16_t* updateValue = u"updateShellExtension";
constexpr DWORD moduleNameLength = 5000;
// The longest desktop entry name in bytes, so that its replacement's
// temporary name (14 bytes more) fits the 255 of the common file systems.
constexpr size_t longestEntryName = 240;

void logLine(const std::string& text)
{
    korvo::logInfo(korvo::String::fromLatin1("lvx"), korvo::win32::stringOfUtf8(text));
}

[[noreturn]] void throwRegistryError()
{
    throw korvo::CError(korvo::String::fromLatin1("No write permission to registry (HKEY_CURRENT_USER)."));
}

[[noreturn]] void throwFileError(const std::string& path)
{
    throw korvo::CError(korvo::win32::stringOfUtf8("Could not write " + path + "."));
}

std::string lowerAscii(std::string text)
{
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}

// Keeps empty fields, so that field positions hold: "a::b" gives three parts. An empty text gives
// none.
std::vector<std::string> split(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, separator))
        parts.push_back(part);
    // getline reports no empty field after a final separator, so it is added here: "a:" gives "a"
    // and "".
    if (!text.empty() && text.back() == separator)
        parts.emplace_back();
    return parts;
}

// What a MIME database says about an extension.
enum class ETypeLookup { found, unknown, empty };

// The name is filled for a found type; "empty" means that the winning glob names no type, which
// registration treats differently from an unknown extension.
struct SType {
    ETypeLookup lookup = ETypeLookup::unknown;
    std::string name;
};

// The globs2 lines "weight:type:glob[:flags]" for "*." + extension; the
// heaviest wins. Letter case counts only for globs flagged "cs".
SType lookUpGlobs(const std::string& mimeFolder, const std::string& extension)
{
    // A missing file reads as one without lines, and the extension stays unknown.
    std::ifstream globs(mimeFolder + "/globs2");
    SType best;
    int bestWeight = -1;
    const std::string pattern = "*." + extension;
    std::string line;
    while (std::getline(globs, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        const std::vector<std::string> fields = split(line, ':');
        if (fields.size() < 3)
            continue;
        // With "cs" the glob "*.C" matches the extension C but not c; without it both match.
        const bool caseSensitive = fields.size() > 3 && fields[3].find("cs") != std::string::npos;
        const bool matches = caseSensitive ? fields[2] == pattern : lowerAscii(fields[2]) == lowerAscii(pattern);
        const int weight = std::atoi(fields[0].c_str());
        // Of equal weights the first line stays. Starting from -1 lets a glob of weight 0 win as
        // well.
        if (!matches || weight <= bestWeight)
            continue;
        bestWeight = weight;
        best = {fields[1].empty() ? ETypeLookup::empty : ETypeLookup::found, fields[1]};
    }
    return best;
}

// The system's databases first, the first that knows the extension; then the
// user's.
SType lookUpType(const SDesktopFolders& folders, const std::string& extension)
{
    for (const std::string& folder : folders.dataDirs) {
        const SType type = lookUpGlobs(folder + "/mime", extension);
        // An empty type ends the search too; later folders are then not asked.
        if (type.lookup != ETypeLookup::unknown)
            return type;
    }
    return lookUpGlobs(folders.dataHome + "/mime", extension);
}

// Letters, digits and "+-." of the extension, lower case.
std::string cleanExtension(const std::string& extension)
{
    // The result goes into a type name, a file name and XML text, hence the narrow set: "JP2"
    // gives "jp2", and "/" or "<" drop out. Nothing may be left, which the caller has to check.
    std::string clean;
    for (const char c : lowerAscii(extension))
        if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.')
            clean += c;
    return clean;
}

// The value escapes of desktop entries for a string value.
std::string escapeValue(const std::string& text)
{
    // Line breaks must not reach the file as they are, since each key of an entry takes one line.
    // The backslash is doubled so that it is not read as the start of an escape.
    std::string escaped;
    for (const char c : text) {
        switch (c) {
        case '\\':
            escaped += "\\\\";
            break;
        case '\n':
            escaped += "\\n";
            break;
        case '\t':
            escaped += "\\t";
            break;
        case '\r':
            escaped += "\\r";
            break;
        default:
            escaped += c;
        }
    }
    return escaped;
}

void writeFile(const std::string& path, const std::string& contents)
{
    // The steps depend on each other in this order; the first that fails skips the rest and throws
    // with the path.
    CFileReplacement replacement(path);
    if (!replacement.begin()
        || !replacement.write(reinterpret_cast<const uint8_t*>(contents.data()), contents.size())
        || !replacement.commit())
        throwFileError(path);
}

std::string mimePackage(const std::string& type, const std::string& extension)
{
    // The type and extension are inserted without XML escaping, so they must come from
    // cleanExtension. The upper-case form serves only the comment, as in "JP2 picture".
    std::string upper = extension;
    for (char& c : upper)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
           "  <mime-type type=\""
        + type
        + "\">\n"
          "    <comment>"
        + upper
        + " picture</comment>\n"
          "    <glob pattern=\"*."
        + extension
        + "\"/>\n"
          "  </mime-type>\n"
          "</mime-info>\n";
}

// The verb as the registry stores it: a stored text ends at its first U+0000,
// so none may be in it.
korvo::String storableVerb(const korvo::String& verb)
{
    // A verb cut short by the registry would lead a later removal to another file name than the
    // one registered.
    std::u16string units = korvo::win32::wideTextOf(verb);
    units.erase(std::remove(units.begin(), units.end(), u'\0'), units.end());
    return korvo::win32::stringOfWideText(units);
}

// The English verb, registered when a language pack's is empty: the entry
// needs a name, and a removal finds it by the stored verb.
korvo::String englishVerb()
{
    return replaceAppName(korvo::String::fromLatin1("Open with %APPNAME%"));
}

// Bytes of the form 10xxxxxx continue a UTF-8 character; others begin one.
bool isUtf8Continuation(char c)
{
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// The Exec argument arrives already escaped, and a second escapeValue would double its backslashes
// again. "%f" stands for the one file to open. NoDisplay keeps the entry out of the menus while it
// still serves as a handler for its types.
std::string desktopEntry(const SFileTypeSetup& setup, const korvo::String& verb,
                         const std::vector<std::string>& types)
{
    std::string mimeTypes;
    // Each type is closed by ";", the last one too: "image/png;image/x-abc;".
    for (const std::string& type : types)
        mimeTypes += escapeValue(type) + ";";
    return "[Desktop Entry]\n"
           "Type=Application\n"
           "Version=1.0\n"
           "Name="
        + escapeValue(appName)
        + "\n"
          "Comment="
        + escapeValue(korvo::win32::utf8Of(verb))
        + "\n"
          "Exec="
        + desktopExecArgument(setup.programPath)
        + " %f\n"
          "NoDisplay=true\n"
          "Terminal=false\n"
          "MimeType="
        + mimeTypes + "\n";
}

std::string applicationsFolder(const SDesktopFolders& folders)
{
    return folders.dataHome + "/applications";
}

// An empty verb counts: earlier registrations stored one.
bool readStoredVerb(std::u16string& verb)
{
    return korvo::win32::readRegistryString(HKEY_CURRENT_USER, settingsKey, openWithValue, verb);
}

// Without an application object the feature counts as switched off.
bool fileTypesEnabled()
{
    return IApp::global && IApp::global->isFeatureEnabled(feature::fileTypeRegistration);
}

}

SDesktopFolders SDesktopFolders::fromEnvironment()
{
    SDesktopFolders folders;
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    // The base directory specification takes only absolute paths, so a relative value is treated
    // like an unset one.
    if (dataHome && dataHome[0] == '/')
        folders.dataHome = dataHome;
    else
        folders.dataHome = std::string(home ? home : "") + "/.local/share";
    const char* dataDirs = std::getenv("XDG_DATA_DIRS");
    for (const std::string& folder : split(dataDirs ? dataDirs : "", ':'))
        if (!folder.empty() && folder[0] == '/')
            folders.dataDirs.push_back(folder);
    // The defaults also apply when the variable is set but no field of it was usable.
    if (folders.dataDirs.empty())
        folders.dataDirs = {"/usr/local/share", "/usr/share"};
    return folders;
}

SFileTypeSetup SFileTypeSetup::standard()
{
    SFileTypeSetup setup;
    setup.folders = SDesktopFolders::fromEnvironment();
    char16_t moduleName[moduleNameLength] = {};
    GetModuleFileNameW(nullptr, moduleName, moduleNameLength);
    setup.programPath = korvo::win32::utf8Of(korvo::String(moduleName));
    const korvo::P<korvo::IArray> extensions = CToolManager::getInstance()->imageTools->getSupportedExtensions();
    for (int32_t i = 0; i < extensions->getSize(); ++i)
        setup.extensions.push_back(korvo::win32::utf8Of(
            korvo::String(dynamic_cast<korvo::IString*>(const_cast<korvo::IBase*>(extensions->getAt(i))))));
    // This text depends on the language in use, which is why a removal goes by the stored verb and
    // not by this one.
    setup.verb = replaceAppName(korvo::localize(korvo::String::fromLatin1("lvx.registryOpenWith"),
                                                korvo::String::fromLatin1("Open with %APPNAME%")));
    setup.runTool = runDesktopTool;
    return setup;
}

// Must give the same name for the same verb at registration and at removal; after a change here,
// entries written before would not be found.
std::string desktopEntryNameOf(const korvo::String& verb)
{
    const std::string prefix = "lumivex-";
    const std::string suffix = ".desktop";
    std::string middle;
    for (const char c : korvo::win32::utf8Of(verb)) {
        const auto byte = static_cast<unsigned char>(c);
        // A "/" would split the name into folders; it and control characters become "_".
        middle += (c == '/' || byte < 0x20 || byte == 0x7f) ? '_' : c;
    }
    // The prefix and suffix take 8 bytes each, which leaves 224 for the verb.
    const size_t room = longestEntryName - prefix.size() - suffix.size();
    if (middle.size() > room) {
        size_t cut = room;
        // middle[cut] is the first byte dropped. If it continues a character, the cut moves back
        // to that character's first byte: with a three-byte character at 222 to 224, cut goes from
        // 224 to 222 and the character is dropped whole.
        while (cut > 0 && isUtf8Continuation(middle[cut]))
            --cut;
        middle.resize(cut);
    }
    return prefix + middle + suffix;
}

// Applies two layers that a reader undoes in reverse order: the quoting of the Exec key, then the
// escapes of string values. A "$" in the path becomes "\$" and then "\\$"; a backslash ends up as
// four.
std::string desktopExecArgument(const std::string& path)
{
    std::string quoted = "\"";
    for (const char c : path) {
        if (c == '"' || c == '`' || c == '$' || c == '\\')
            quoted += '\\';
        // A single "%" would begin a field code such as %f, so it is doubled.
        if (c == '%')
            quoted += '%';
        quoted += c;
    }
    quoted += '"';
    return escapeValue(quoted);
}

void registerFileExtensions(const SFileTypeSetup& setup)
{
    // Has to come before the new verb is stored: the old entry's name is derived from the old
    // verb, and the entry would stay behind once that is overwritten.
    unRegisterFileExtensions(setup);
    logLine("registerFileExtensions");
    // The cleaned verb is used for both the registry and the file name, so that the two agree.
    korvo::String verb = storableVerb(setup.verb);
    if (verb.isEmpty())
        verb = englishVerb();
    logLine("new openwith-value: " + korvo::win32::utf8Of(verb));
    const std::u16string verbUnits = korvo::win32::wideTextOf(verb);
    // Stored before any file is written, so that when a later step throws, the next removal still
    // finds the name. The size counts bytes with the closing zero: 11 units give 24.
    if (!korvo::win32::writeCurrentUserRegistryValue(settingsKey, openWithValue, REG_SZ,
                                                     reinterpret_cast<const BYTE*>(verbUnits.c_str()),
                                                     static_cast<DWORD>((verbUnits.size() + 1) * sizeof(char16_t))))
        throwRegistryError();

    std::vector<std::string> types;
    bool madeTypes = false;
    for (const std::string& extension : setup.extensions) {
        SType type = lookUpType(setup.folders, extension);
        // The extension is known but has no type to list, so it is left out of the entry and no
        // type of its own is made.
        if (type.lookup == ETypeLookup::empty) {
            logLine("extension incorrect initialized by another setup: ." + extension);
            continue;
        }
        // Once update-mime-database has taken in the package, a later lookup finds this type and
        // the package is not written again.
        if (type.lookup == ETypeLookup::unknown) {
            const std::string clean = cleanExtension(extension);
            if (clean.empty())
                continue;
            type.name = "image/x-" + clean;
            logLine("extension filetype not found - create own: " + type.name);
            const std::string packages = setup.folders.dataHome + "/mime/packages";
            // A failure shows up in writeFile, which cannot create its file without the folder and
            // throws.
            std::error_code ignored;
            std::filesystem::create_directories(packages, ignored);
            writeFile(packages + "/lumivex-" + clean + ".xml", mimePackage(type.name, clean));
            madeTypes = true;
        }
        // Several extensions can share a type, as jpg and jpeg do with image/jpeg; the entry lists
        // it once.
        if (std::find(types.begin(), types.end(), type.name) == types.end())
            types.push_back(type.name);
        logLine("extension filetype new command: " + type.name + " " + desktopExecArgument(setup.programPath));
    }
    // One run after the loop takes in all new packages, and before the entry is written that
    // refers to their types. A setup without a tool skips this.
    if (madeTypes && setup.runTool)
        setup.runTool({"update-mime-database", setup.folders.dataHome + "/mime"});
    const std::string applications = applicationsFolder(setup.folders);
    std::error_code ignored;
    std::filesystem::create_directories(applications, ignored);
    writeFile(applications + "/" + desktopEntryNameOf(verb), desktopEntry(setup, verb, types));
    if (setup.runTool)
        setup.runTool({"update-desktop-database", applications});
}

// Undoes the registration described by the stored verb. Of the setup only the folders and the tool
// are used; its verb plays no part.
void unRegisterFileExtensions(const SFileTypeSetup& setup)
{
    logLine("unRegisterFileExtensions");
    std::u16string verb;
    // Without a stored verb the entry's name is unknown, so nothing is touched.
    if (!readStoredVerb(verb))
        return;
    const std::string applications = applicationsFolder(setup.folders);
    const std::string entry = applications + "/" + desktopEntryNameOf(korvo::win32::stringOfWideText(verb));
    logLine("delete desktop entry: " + entry);
    // If the entry could not be removed, for instance because it is already gone, the database
    // needs no update; the stored verb is deleted all the same.
    if (::unlink(entry.c_str()) == 0 && setup.runTool)
        setup.runTool({"update-desktop-database", applications});
    logLine("delete command: Software\\Quillomar\\Quillomar Lumivex 3 openWithValue");
    // Deleted last, since the entry's name is derived from it.
    korvo::win32::deleteCurrentUserRegistryValue(settingsKey, openWithValue);
}

void registerFileExtensions()
{
    if (fileTypesEnabled())
        registerFileExtensions(SFileTypeSetup::standard());
}

void unRegisterFileExtensions()
{
    if (!fileTypesEnabled())
        return;
    // A removal needs no extensions, program path or verb, so the tool manager and the localizer
    // are not asked as in standard().
    SFileTypeSetup setup;
    setup.folders = SDesktopFolders::fromEnvironment();
    setup.runTool = runDesktopTool;
    unRegisterFileExtensions(setup);
}

// Only leaves a mark in the registry, a DWORD of 1; no entry is written or removed here.
void requestShellExtensionUpdate()
{
    if (!fileTypesEnabled())
        return;
    logLine("needRegisterFileExtensions");
    const DWORD one = 1;
    korvo::win32::writeCurrentUserRegistryValue(settingsKey, updateValue, REG_DWORD,
                                                reinterpret_cast<const BYTE*>(&one), sizeof one);
}

}
