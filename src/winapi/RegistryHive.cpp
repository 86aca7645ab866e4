#include "RegistryHive.h"

#include "ErrnoMapping.h"
#include "Utf.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace winapi::registry {

namespace {

// ---- Names ----

// Upper case of one UTF-16 unit for the scripts whose case is simple.
char16_t foldUnit(char16_t unit)
{
    if (unit >= u'a' && unit <= u'z')
        return static_cast<char16_t>(unit - 0x20);
    if (unit < 0xE0)
        return unit;
    if ((unit <= 0xFE && unit != 0xF7) || (unit >= 0x3B1 && unit <= 0x3C9 && unit != 0x3C2) ||
        (unit >= 0x430 && unit <= 0x44F))
        return static_cast<char16_t>(unit - 0x20);
    if (unit == 0xFF)
        return 0x178;
    if (unit >= 0x450 && unit <= 0x45F)
        return static_cast<char16_t>(unit - 0x50);
    if (unit >= 0x100 && unit <= 0x17F && unit != 0x130 && unit != 0x131 && unit != 0x138 && unit != 0x149 &&
        unit != 0x17F) {
        // Latin Extended-A pairs upper and lower case as even and odd units,
        // except from U+0139 to U+0148 and U+0179 to U+017E, where they are odd and even.
        const bool oddUpper = (unit >= 0x139 && unit <= 0x148) || (unit >= 0x179 && unit <= 0x17E);
        const bool isLower = oddUpper ? (unit % 2 == 0) : (unit % 2 == 1);
        return isLower ? static_cast<char16_t>(unit - 1) : unit;
    }
    return unit;
}

// ---- Quoted texts ----

const char hexDigits[] = "0123456789abcdef";

void appendUnitEscape(std::string& out, char16_t unit)
{
    out += "\\u";
    for (int shift = 12; shift >= 0; shift -= 4)
        out += hexDigits[(unit >> shift) & 0xF];
}

// Any UTF-16 units as a quoted UTF-8 text; lone surrogates and control
// characters become \uXXXX.
void appendQuoted(std::string& out, std::u16string_view text)
{
    out += '"';
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i];
        if (unit == u'"' || unit == u'\\') {
            out += '\\';
            out += static_cast<char>(unit);
        } else if (unit == 0) {
            out += "\\0";
        } else if (unit == u'\n') {
            out += "\\n";
        } else if (unit == u'\r') {
            out += "\\r";
        } else if (unit == u'\t') {
            out += "\\t";
        } else if (unit < 0x20 || unit == 0x7F) {
            appendUnitEscape(out, unit);
        } else if (isHighSurrogate(unit) && i + 1 < text.size() && isLowSurrogate(text[i + 1])) {
            appendUtf8(out, codePointOfPair(unit, text[i + 1]));
            ++i;
        } else if (isHighSurrogate(unit) || isLowSurrogate(unit)) {
            appendUnitEscape(out, unit);
        } else {
            appendUtf8(out, unit);
        }
    }
    out += '"';
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Reads a quoted text starting at `at` (on the opening quote).
bool readQuoted(std::string_view line, size_t& at, std::u16string& out)
{
    if (at >= line.size() || line[at] != '"')
        return false;
    ++at;
    out.clear();
    while (at < line.size()) {
        const char c = line[at];
        if (c == '"') {
            ++at;
            return true;
        }
        if (c == '\\') {
            if (at + 1 >= line.size())
                return false;
            const char escaped = line[at + 1];
            at += 2;
            switch (escaped) {
            case '"':
            case '\\':
                out += static_cast<char16_t>(escaped);
                break;
            case '0':
                out += u'\0';
                break;
            case 'n':
                out += u'\n';
                break;
            case 'r':
                out += u'\r';
                break;
            case 't':
                out += u'\t';
                break;
            case 'u': {
                if (at + 4 > line.size())
                    return false;
                unsigned value = 0;
                for (size_t k = 0; k < 4; ++k) {
                    const int digit = hexValue(line[at + k]);
                    if (digit < 0)
                        return false;
                    value = (value << 4) | static_cast<unsigned>(digit);
                }
                at += 4;
                out += static_cast<char16_t>(value);
                break;
            }
            default:
                return false;
            }
            continue;
        }
        if (static_cast<unsigned char>(c) < 0x20)
            return false;
        char32_t codePoint = 0;
        if (!readUtf8(line, at, codePoint))
            return false;
        appendUtf16(out, codePoint);
    }
    return false;
}

// ---- Value data ----

struct STypeName {
    DWORD type;
    const char* name;
};

constexpr STypeName typeNames[] = {
    {0, "none"},      {1, "sz"}, {2, "expand_sz"}, {3, "binary"}, {4, "dword"},
    {5, "dword_be"},  {6, "link"}, {7, "multi_sz"}, {11, "qword"},
};

bool isTextType(DWORD type) { return type == 1 || type == 2 || type == 6 || type == 7; }

std::u16string unitsOf(const std::vector<uint8_t>& data)
{
    std::u16string units(data.size() / 2, u'\0');
    std::memcpy(units.data(), data.data(), units.size() * 2);
    return units;
}

void appendData(std::string& out, DWORD type, const std::vector<uint8_t>& data)
{
    if (isTextType(type) && data.size() >= 2 && data.size() % 2 == 0 && data[data.size() - 1] == 0 &&
        data[data.size() - 2] == 0) {
        const std::u16string units = unitsOf(data);
        appendQuoted(out, std::u16string_view(units).substr(0, units.size() - 1));
        return;
    }
    if (type == 4 && data.size() == 4) {
        uint32_t number = 0;
        std::memcpy(&number, data.data(), 4);
        out += "u32:" + std::to_string(number);
        return;
    }
    if (type == 11 && data.size() == 8) {
        uint64_t number = 0;
        std::memcpy(&number, data.data(), 8);
        out += "u64:" + std::to_string(number);
        return;
    }
    out += "hex:";
    for (const uint8_t byte : data) {
        out += hexDigits[byte >> 4];
        out += hexDigits[byte & 0xF];
    }
}

bool readNumber(std::string_view text, uint64_t limit, uint64_t& number)
{
    if (text.empty() || text.size() > 20)
        return false;
    number = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return false;
        const auto digit = static_cast<uint64_t>(c - '0');
        if (number > (limit - digit) / 10)
            return false;
        number = number * 10 + digit;
    }
    return true;
}

bool readData(std::string_view line, size_t& at, std::vector<uint8_t>& data)
{
    data.clear();
    const std::string_view rest = line.substr(at);
    if (!rest.empty() && rest[0] == '"') {
        std::u16string units;
        if (!readQuoted(line, at, units))
            return false;
        units += u'\0';
        data.resize(units.size() * 2);
        std::memcpy(data.data(), units.data(), data.size());
        return true;
    }
    const size_t end = rest.find(' ');
    const std::string_view token = rest.substr(0, end);
    at += token.size();
    uint64_t number = 0;
    if (token.substr(0, 4) == "u32:") {
        if (!readNumber(token.substr(4), UINT32_MAX, number))
            return false;
        const auto value = static_cast<uint32_t>(number);
        data.resize(4);
        std::memcpy(data.data(), &value, 4);
        return true;
    }
    if (token.substr(0, 4) == "u64:") {
        if (!readNumber(token.substr(4), UINT64_MAX, number))
            return false;
        data.resize(8);
        std::memcpy(data.data(), &number, 8);
        return true;
    }
    if (token.substr(0, 4) != "hex:" || token.size() % 2 != 0)
        return false;
    for (size_t i = 4; i < token.size(); i += 2) {
        const int high = hexValue(token[i]);
        const int low = hexValue(token[i + 1]);
        if (high < 0 || low < 0)
            return false;
        data.push_back(static_cast<uint8_t>((high << 4) | low));
    }
    return true;
}

// ---- Text form ----

constexpr std::string_view header = "korvo registry hive 1";

void appendKey(std::string& out, const Key& key, std::vector<const std::u16string*>& path)
{
    out += "key " + std::to_string(key.lastWrite);
    for (const std::u16string* name : path) {
        out += ' ';
        appendQuoted(out, *name);
    }
    out += '\n';
    for (const Value& value : key.values) {
        out += "value ";
        appendQuoted(out, value.name);
        out += ' ';
        const auto known = std::find_if(std::begin(typeNames), std::end(typeNames),
                                        [&](const STypeName& entry) { return entry.type == value.type; });
        out += known != std::end(typeNames) ? std::string(known->name) : "type:" + std::to_string(value.type);
        out += ' ';
        appendData(out, value.type, value.data);
        out += '\n';
    }
    for (const auto& subKey : key.subKeys) {
        path.push_back(&subKey->name);
        appendKey(out, *subKey, path);
        path.pop_back();
    }
}

bool readType(std::string_view token, DWORD& type)
{
    for (const STypeName& entry : typeNames) {
        if (token == entry.name) {
            type = entry.type;
            return true;
        }
    }
    uint64_t number = 0;
    if (token.substr(0, 5) != "type:" || !readNumber(token.substr(5), UINT32_MAX, number))
        return false;
    type = static_cast<DWORD>(number);
    return true;
}

bool parseKeyLine(std::string_view line, Key& root, Key*& current)
{
    size_t at = 4;
    const size_t end = line.find(' ', at);
    uint64_t lastWrite = 0;
    if (!readNumber(line.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at), UINT64_MAX,
                    lastWrite))
        return false;
    Key* key = &root;
    at = end;
    std::u16string name;
    while (at != std::string_view::npos && at < line.size()) {
        if (line[at] != ' ')
            return false;
        ++at;
        if (!readQuoted(line, at, name) || name.empty() || name.find(u'\\') != std::u16string::npos)
            return false;
        bool created = false;
        key = &key->obtainSubKey(name, created);
    }
    key->lastWrite = lastWrite;
    current = key;
    return true;
}

bool parseValueLine(std::string_view line, Key* current)
{
    if (!current)
        return false;
    size_t at = 6;
    Value value;
    if (!readQuoted(line, at, value.name) || at >= line.size() || line[at] != ' ')
        return false;
    ++at;
    const size_t typeEnd = line.find(' ', at);
    if (typeEnd == std::string_view::npos || !readType(line.substr(at, typeEnd - at), value.type))
        return false;
    at = typeEnd + 1;
    if (!readData(line, at, value.data) || at != line.size())
        return false;
    if (Value* existing = current->findValue(value.name))
        *existing = std::move(value);
    else
        current->values.push_back(std::move(value));
    return true;
}

// ---- Files ----

std::string homeFolder()
{
    if (const char* home = std::getenv("HOME"); home && *home)
        return home;
    if (const passwd* entry = ::getpwuid(::getuid()); entry && entry->pw_dir)
        return entry->pw_dir;
    return {};
}

// Makes the folder and its missing parents, new ones with mode 0700.
DWORD makeFolders(const std::string& folder)
{
    for (size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
        const std::string part = folder.substr(0, slash);
        if (!part.empty() && ::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST)
            return win32ErrorFromErrno(errno, part);
        if (slash == std::string::npos)
            break;
    }
    struct stat info {};
    if (::stat(folder.c_str(), &info) != 0)
        return win32ErrorFromErrno(errno, folder);
    return S_ISDIR(info.st_mode) ? ERROR_SUCCESS : ERROR_PATH_NOT_FOUND;
}

const char* fileNameOf(Hive hive)
{
    switch (hive) {
    case Hive::currentUser:
        return "HKEY_CURRENT_USER.txt";
    case Hive::localMachine:
        return "HKEY_LOCAL_MACHINE.txt";
    case Hive::users:
        return "HKEY_USERS.txt";
    }
    return "HKEY_CURRENT_USER.txt";
}

class CFileDescriptor {
public:
    explicit CFileDescriptor(int descriptor) : m_descriptor(descriptor) {}
    ~CFileDescriptor()
    {
        if (m_descriptor >= 0)
            ::close(m_descriptor);
    }
    CFileDescriptor(const CFileDescriptor&) = delete;
    CFileDescriptor& operator=(const CFileDescriptor&) = delete;
    int get() const { return m_descriptor; }
    // Closes now and tells whether that succeeded.
    bool close()
    {
        const int descriptor = m_descriptor;
        m_descriptor = -1;
        return ::close(descriptor) == 0;
    }

private:
    int m_descriptor;
};

// The whole file; ENOENT gives an empty text with `exists` false.
DWORD readWholeFile(const std::string& path, std::string& text, bool& exists)
{
    text.clear();
    exists = false;
    CFileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (file.get() < 0)
        return errno == ENOENT ? ERROR_SUCCESS : win32ErrorFromErrno(errno, path);
    exists = true;
    char buffer[16384];
    for (;;) {
        const ssize_t count = ::read(file.get(), buffer, sizeof buffer);
        if (count < 0) {
            if (errno == EINTR)
                continue;
            return win32ErrorFromErrno(errno, path);
        }
        if (count == 0)
            return ERROR_SUCCESS;
        text.append(buffer, static_cast<size_t>(count));
    }
}

DWORD writeAll(int descriptor, const std::string& text)
{
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t count = ::write(descriptor, text.data() + done, text.size() - done);
        if (count < 0) {
            if (errno == EINTR)
                continue;
            return win32ErrorFromErrno(errno);
        }
        done += static_cast<size_t>(count);
    }
    return ERROR_SUCCESS;
}

DWORD syncFolder(const std::string& folder)
{
    CFileDescriptor directory(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (directory.get() < 0 || ::fsync(directory.get()) != 0)
        return win32ErrorFromErrno(errno, folder);
    return ERROR_SUCCESS;
}

// Temporary file, sync, rename over the hive, sync the folder.
DWORD replaceFile(const std::string& folder, const std::string& path, const std::string& text)
{
    static unsigned counter = 0;
    const std::string temporary =
        path + ".tmp." + std::to_string(::getpid()) + "." + std::to_string(++counter);
    DWORD error = ERROR_SUCCESS;
    {
        CFileDescriptor file(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
        if (file.get() < 0)
            return win32ErrorFromErrno(errno, temporary);
        error = writeAll(file.get(), text);
        if (error == ERROR_SUCCESS && ::fsync(file.get()) != 0)
            error = win32ErrorFromErrno(errno);
        if (!file.close() && error == ERROR_SUCCESS)
            error = win32ErrorFromErrno(errno);
    }
    if (error == ERROR_SUCCESS && ::rename(temporary.c_str(), path.c_str()) != 0)
        error = win32ErrorFromErrno(errno, path);
    if (error != ERROR_SUCCESS) {
        ::unlink(temporary.c_str());
        return error;
    }
    return syncFolder(folder);
}

// Renames a corrupt hive to a name that is not taken yet.
std::string setAside(const std::string& path)
{
    const std::time_t now = std::time(nullptr);
    std::tm parts {};
    ::gmtime_r(&now, &parts);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &parts);
    for (int attempt = 0; attempt < 1000; ++attempt) {
        std::string target = path + ".corrupt-" + stamp;
        if (attempt > 0)
            target += "-" + std::to_string(attempt);
        // link then unlink never replaces an existing file.
        if (::link(path.c_str(), target.c_str()) == 0) {
            ::unlink(path.c_str());
            return target;
        }
        if (errno != EEXIST)
            return {};
    }
    return {};
}

struct SCachedHive {
    std::string text;
    bool valid = false;
    std::unique_ptr<Key> root;
};

std::mutex& hiveMutex()
{
    static std::mutex mutex;
    return mutex;
}

std::map<std::string, SCachedHive>& hiveCache()
{
    static std::map<std::string, SCachedHive> cache;
    return cache;
}

}

// ---- Key ----

int compareNames(std::u16string_view a, std::u16string_view b)
{
    const size_t common = std::min(a.size(), b.size());
    for (size_t i = 0; i < common; ++i) {
        const char16_t x = foldUnit(a[i]);
        const char16_t y = foldUnit(b[i]);
        if (x != y)
            return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

uint64_t currentFileTime()
{
    timespec now {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    constexpr uint64_t secondsFrom1601To1970 = 11644473600ull;
    return (static_cast<uint64_t>(now.tv_sec) + secondsFrom1601To1970) * 10000000ull +
           static_cast<uint64_t>(now.tv_nsec) / 100;
}

Key* Key::findSubKey(std::u16string_view subKeyName) const
{
    const auto found = std::lower_bound(subKeys.begin(), subKeys.end(), subKeyName,
                                        [](const std::unique_ptr<Key>& key, std::u16string_view wanted) {
                                            return compareNames(key->name, wanted) < 0;
                                        });
    return found != subKeys.end() && compareNames((*found)->name, subKeyName) == 0 ? found->get() : nullptr;
}

Key& Key::obtainSubKey(std::u16string_view subKeyName, bool& created)
{
    const auto found = std::lower_bound(subKeys.begin(), subKeys.end(), subKeyName,
                                        [](const std::unique_ptr<Key>& key, std::u16string_view wanted) {
                                            return compareNames(key->name, wanted) < 0;
                                        });
    if (found != subKeys.end() && compareNames((*found)->name, subKeyName) == 0) {
        created = false;
        return **found;
    }
    auto key = std::make_unique<Key>();
    key->name = std::u16string(subKeyName);
    created = true;
    return **subKeys.insert(found, std::move(key));
}

bool Key::removeSubKey(std::u16string_view subKeyName)
{
    const auto found = std::find_if(subKeys.begin(), subKeys.end(), [&](const std::unique_ptr<Key>& key) {
        return compareNames(key->name, subKeyName) == 0;
    });
    if (found == subKeys.end())
        return false;
    subKeys.erase(found);
    return true;
}

Value* Key::findValue(std::u16string_view valueName)
{
    const auto found = std::find_if(values.begin(), values.end(),
                                    [&](const Value& value) { return compareNames(value.name, valueName) == 0; });
    return found != values.end() ? &*found : nullptr;
}

bool Key::removeValue(std::u16string_view valueName)
{
    const auto found = std::find_if(values.begin(), values.end(),
                                    [&](const Value& value) { return compareNames(value.name, valueName) == 0; });
    if (found == values.end())
        return false;
    values.erase(found);
    return true;
}

void Key::touch() { lastWrite = currentFileTime(); }

// ---- Text form ----

std::string serializeHive(const Key& root)
{
    std::string out(header);
    out += '\n';
    std::vector<const std::u16string*> path;
    appendKey(out, root, path);
    return out;
}

std::optional<std::unique_ptr<Key>> parseHive(const std::string& text)
{
    auto root = std::make_unique<Key>();
    if (text.empty())
        return root;
    Key* current = nullptr;
    size_t start = 0;
    bool first = true;
    while (start < text.size()) {
        const size_t end = text.find('\n', start);
        if (end == std::string::npos)
            return std::nullopt; // every line ends with a line feed; a cut file does not
        const std::string_view line(text.data() + start, end - start);
        start = end + 1;
        if (first) {
            if (line != header)
                return std::nullopt;
            first = false;
            continue;
        }
        if (line.substr(0, 4) == "key ") {
            if (!parseKeyLine(line, *root, current))
                return std::nullopt;
        } else if (line.substr(0, 6) == "value ") {
            if (!parseValueLine(line, current))
                return std::nullopt;
        } else if (!line.empty()) {
            return std::nullopt;
        }
    }
    return root;
}

// ---- Access ----

std::string registryFolder()
{
    if (const char* folder = std::getenv("KORVO_REGISTRY_DIR"); folder && *folder)
        return folder;
    std::string base;
    if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && *config == '/')
        base = config;
    else
        base = homeFolder() + "/.config";
    return base + "/korvo/registry";
}

DWORD accessHive(Hive hive, const std::function<DWORD(Key& root, Outcome& outcome)>& operation)
{
    std::string folder = registryFolder();
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    if (folder.empty() || folder[0] != '/')
        return ERROR_PATH_NOT_FOUND;

    std::lock_guard<std::mutex> guard(hiveMutex());
    if (const DWORD error = makeFolders(folder); error != ERROR_SUCCESS)
        return error;

    const std::string lockPath = folder + "/.lock";
    CFileDescriptor lock(::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600));
    if (lock.get() < 0)
        return win32ErrorFromErrno(errno, lockPath);
    while (::flock(lock.get(), LOCK_EX) != 0) {
        if (errno != EINTR)
            return win32ErrorFromErrno(errno, lockPath);
    }

    const std::string path = folder + "/" + fileNameOf(hive);
    std::string text;
    bool exists = false;
    if (const DWORD error = readWholeFile(path, text, exists); error != ERROR_SUCCESS)
        return error;

    SCachedHive& cached = hiveCache()[path];
    if (!cached.valid || cached.text != text || !cached.root) {
        cached.valid = false;
        std::optional<std::unique_ptr<Key>> parsed = parseHive(text);
        if (!parsed) {
            const std::string aside = setAside(path);
            if (aside.empty())
                std::fprintf(stderr, "korvo: warning: the registry hive %s is corrupt and could not be set aside\n",
                             path.c_str());
            else
                std::fprintf(stderr, "korvo: warning: the registry hive %s is corrupt; it was moved to %s\n",
                             path.c_str(), aside.c_str());
            return ERROR_BADDB;
        }
        cached.root = std::move(*parsed);
        cached.text = std::move(text);
        cached.valid = true;
    }

    Outcome outcome = Outcome::unchanged;
    const DWORD result = operation(*cached.root, outcome);
    if (outcome == Outcome::unchanged)
        return result;

    std::string updated = serializeHive(*cached.root);
    if (const DWORD error = replaceFile(folder, path, updated); error != ERROR_SUCCESS) {
        // The tree holds a change the file does not: read it again next time.
        cached.valid = false;
        return error;
    }
    cached.text = std::move(updated);
    return result;
}

}
