/*
 * Implements a value store on top of one registry key: typed setters and getters, nested stores,
 * name lists and removal. The factory turns a "registry" address into a root key and a path and
 * opens a store there. Setters meet in setValue, while getters go through readFixed for numbers or
 * readVariable for strings and blocks. A store opened for reading on a missing key has a null
 * m_key: it reads as empty, and its changing methods throw. Unexpected registry errors become
 * exceptions through check.
 */
#include "korvo/windows/RegistryValueStore.h"
#include "korvo/windows/WideText.h"

#include "korvo/ConstArray.h"
#include "korvo/EmptyEnum.h"
#include "korvo/Errors.h"
#include "korvo/MemoryBlock.h"
#include "korvo/StringLocalizer.h"
#include "korvo/corewin32/Win32Error.h"
#include "winapi/shlwapi.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace korvo::win32 {

namespace {

// The value name as the registry takes it; the null string names the
// default value.
class CWideName {
public:
    explicit CWideName(const String& name) : m_isNull(name.isNull()), m_units(wideTextOf(name)) {}
    // The pointer lives no longer than this object, so callers keep the object in a local variable
    // across the registry call.
    LPCWSTR get() const { return m_isNull ? nullptr : m_units.c_str(); }

private:
    bool m_isNull;
    std::u16string m_units;
};

void check(LSTATUS status)
{
    if (status != ERROR_SUCCESS)
        throwWin32Error(static_cast<DWORD>(status));
}

// Opens the key or creates it, and throws on failure. The caller owns the returned handle.
HKEY createKey(HKEY root, const std::u16string& path, REGSAM rights)
{
    HKEY key = nullptr;
    LSTATUS status =
        RegCreateKeyExW(root, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, rights, nullptr, &key, nullptr);
    const size_t slash = path.rfind(u'\\');
    // If the system reports a missing parent, the parent is made first and the call is repeated.
    // For A\B\C that means A\B, which may in turn ask for A; the recursion ends at a path without
    // a backslash.
    if (status == static_cast<LSTATUS>(ERROR_FILE_NOT_FOUND) && slash != std::u16string::npos) {
        RegCloseKey(createKey(root, path.substr(0, slash), rights));
        status =
            RegCreateKeyExW(root, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, rights, nullptr, &key, nullptr);
    }
    check(status);
    return key;
}

using EnumFunction = LSTATUS (*)(HKEY key, DWORD index, LPWSTR name, LPDWORD nameSize);

LSTATUS enumValueName(HKEY key, DWORD index, LPWSTR name, LPDWORD nameSize)
{
    return RegEnumValueW(key, index, name, nameSize, nullptr, nullptr, nullptr, nullptr);
}

LSTATUS enumSubKeyName(HKEY key, DWORD index, LPWSTR name, LPDWORD nameSize)
{
    return RegEnumKeyExW(key, index, name, nameSize, nullptr, nullptr, nullptr, nullptr);
}

// Asks for index 0, 1, 2 and so on until the first call that fails. Any error ends the list, not
// just the end of the names, so the result may be short but this loop does not throw for it.
P<IConstEnum> collectNames(HKEY key, DWORD longest, EnumFunction enumerate)
{
    // The reported longest name does not count the terminator, hence the + 1. A longest name of 10
    // gives 2049 units, one of 3000 gives 6001; the reserve helps when a longer name is added
    // during the loop.
    const DWORD capacity = std::max<DWORD>(longest * 2, 2048) + 1;
    std::u16string buffer(capacity, u'\0');
    P<CConstArray> names = newConstArrayObject();
    for (DWORD index = 0;; ++index) {
        // Must be set anew each round, since the call replaces it with the length of the name it
        // found.
        DWORD size = capacity;
        if (enumerate(key, index, buffer.data(), &size) != ERROR_SUCCESS)
            break;
        const String name = String::fromWideCount(buffer.data(), static_cast<int32_t>(size));
        names->add(PC<IBase>(name.get()));
    }
    return names->getConstEnum();
}

}

// ---- Store ----

CRegistryValueStore::CRegistryValueStore(HKEY root, const String& keyPath, int32_t accessMode)
{
    const REGSAM rights = (accessMode & ValueStoreAccess::read) != 0 ? KEY_READ : 0;
    const std::u16string path = wideTextOf(keyPath);
    // Opening for writing creates the key at once, even if no value is ever set.
    if ((accessMode & ValueStoreAccess::write) != 0) {
        m_key = createKey(root, path, rights | KEY_WRITE);
        return;
    }
    const LSTATUS status = RegOpenKeyExW(root, path.c_str(), 0, rights, &m_key);
    // A missing key is no error for a reader; the null m_key marks the empty store.
    if (status == static_cast<LSTATUS>(ERROR_FILE_NOT_FOUND)) {
        m_key = nullptr;
        return;
    }
    check(status);
}

CRegistryValueStore::~CRegistryValueStore()
{
    if (m_key)
        RegCloseKey(m_key);
}

// The common end of the setters. The data is stored byte for byte under the given type, so each
// getter must expect the type and width that its setter wrote.
void CRegistryValueStore::setValue(const String& name, DWORD type, const void* data, size_t size)
{
    if (!m_key)
        throwWin32Error(ERROR_ACCESS_DENIED);
    // The registry takes a 32-bit size, and the cast below would silently cut a larger one.
    if (size > UINT32_MAX)
        throw CInvalidArgError(String("value too large"), String("setValue"));
    const CWideName wideName(name);
    check(RegSetValueExW(m_key, wideName.get(), 0, type, static_cast<const BYTE*>(data), static_cast<DWORD>(size)));
}

void CRegistryValueStore::setString(const String& name, const String& value)
{
    const std::u16string units = wideTextOf(value);
    // The size is in bytes and includes the terminator: "ab" takes (2 + 1) * 2 = 6.
    setValue(name, REG_SZ, units.c_str(), (units.size() + 1) * sizeof(char16_t));
}

void CRegistryValueStore::setInt(const String& name, int32_t value)
{
    setValue(name, REG_DWORD, &value, sizeof value);
}

void CRegistryValueStore::setInt64(const String& name, int64_t value)
{
    setValue(name, REG_QWORD, &value, sizeof value);
}

void CRegistryValueStore::setBool(const String& name, bool value)
{
    const DWORD number = value ? 1 : 0;
    setValue(name, REG_DWORD, &number, sizeof number);
}

void CRegistryValueStore::setDouble(const String& name, double value)
{
    // The registry has no floating-point type, so the 8 raw bytes go in as REG_BINARY and
    // getDouble expects just that.
    setValue(name, REG_BINARY, &value, sizeof value);
}

void CRegistryValueStore::setMemoryBlock(const String& name, const IMemoryBlock* block)
{
    if (!block)
        throw CInvalidArgError(String("null block"), String("setMemoryBlock"));
    setValue(name, REG_BINARY, block->getData(), static_cast<size_t>(block->getSize()));
}

void CRegistryValueStore::setBinary(const String& name, const uint8_t* bytes, int32_t count)
{
    if (count < 0 || (!bytes && count > 0))
        throw CInvalidArgError(String("bytes or count"), String("setBinary"));
    setValue(name, REG_BINARY, bytes, static_cast<size_t>(count));
}

// Reads a value of exactly width bytes, at most the 8 of the local buffer. Returns false and
// leaves out alone for a missing key or value, and for a value that fits but has another type or
// fewer bytes. A value longer than width fails with ERROR_MORE_DATA, which check throws.
bool CRegistryValueStore::readFixed(const String& name, DWORD expectedType, void* out, DWORD width)
{
    if (!m_key)
        return false;
    const CWideName wideName(name);
    BYTE buffer[8] = {};
    DWORD type = REG_NONE;
    DWORD size = width;
    const LSTATUS status = RegQueryValueExW(m_key, wideName.get(), nullptr, &type, buffer, &size);
    if (status == static_cast<LSTATUS>(ERROR_FILE_NOT_FOUND))
        return false;
    check(status);
    if (type != expectedType || size != width)
        return false;
    std::memcpy(out, buffer, width);
    return true;
}

// Returns null for a missing key, a missing value or another type. It asks for the size first and
// then for the data, so the value can change in between and both answers are checked.
P<IMemoryBlock> CRegistryValueStore::readVariable(const String& name, DWORD expectedType)
{
    if (!m_key)
        return nullptr;
    const CWideName wideName(name);
    DWORD type = REG_NONE;
    DWORD size = 0;
    LSTATUS status = RegQueryValueExW(m_key, wideName.get(), nullptr, &type, nullptr, &size);
    if (status == static_cast<LSTATUS>(ERROR_FILE_NOT_FOUND))
        return nullptr;
    check(status);
    if (type != expectedType)
        return nullptr;
    // Memory blocks count their size in int32_t.
    if (size > static_cast<DWORD>(INT32_MAX))
        throwWin32Error(ERROR_NOT_ENOUGH_MEMORY);
    P<IMemoryBlock> block = createMemoryBlock(static_cast<int32_t>(size));
    block->setSize(static_cast<int32_t>(size));
    status = RegQueryValueExW(m_key, wideName.get(), nullptr, &type, block->getData(), &size);
    if (status == static_cast<LSTATUS>(ERROR_FILE_NOT_FOUND))
        return nullptr;
    // A value that grew since the first query ends here with ERROR_MORE_DATA.
    check(status);
    if (type != expectedType)
        return nullptr;
    // The value may have shrunk, and the block must not report bytes that were not read.
    block->setSize(static_cast<int32_t>(size));
    return block;
}

String CRegistryValueStore::getString(const String& name, const String& defaultValue, bool* found)
{
    const P<IMemoryBlock> block = readVariable(name, REG_SZ);
    const int32_t size = block ? block->getSize() : 0;
    // Not even one unit: handled like a missing value. A stored empty string has 2 bytes for its
    // terminator and therefore counts as found.
    if (size < 2) {
        if (found)
            *found = false;
        return defaultValue;
    }
    // Whole units only; the last one is dropped only when it is the terminator.
    std::u16string units(static_cast<size_t>(size) / 2, u'\0');
    std::memcpy(units.data(), block->getData(), units.size() * sizeof(char16_t));
    // The 6 bytes of "ab" give 3 units, of which the 0 at the end goes. Zeros further inside stay
    // part of the text.
    if (units.back() == u'\0')
        units.pop_back();
    if (found)
        *found = true;
    return stringOfWideText(units);
}

template <class T>
T CRegistryValueStore::getFixed(const String& name, DWORD expectedType, T defaultValue, bool* found)
{
    T value = 0;
    // T fixes the width that is asked for, so a caller's T must have the size its setter stored.
    const bool present = readFixed(name, expectedType, &value, sizeof value);
    if (found)
        *found = present;
    return present ? value : defaultValue;
}

int32_t CRegistryValueStore::getInt(const String& name, int32_t defaultValue, bool* found)
{
    return getFixed(name, REG_DWORD, defaultValue, found);
}

int64_t CRegistryValueStore::getInt64(const String& name, int64_t defaultValue, bool* found)
{
    return getFixed(name, REG_QWORD, defaultValue, found);
}

bool CRegistryValueStore::getBool(const String& name, bool defaultValue, bool* found)
{
    // DWORD is named on purpose: setBool stores four bytes, and T = bool would ask for the size of
    // a bool. Any number other than 0 reads as true.
    return getFixed<DWORD>(name, REG_DWORD, defaultValue ? 1u : 0u, found) != 0;
}

double CRegistryValueStore::getDouble(const String& name, double defaultValue, bool* found)
{
    return getFixed(name, REG_BINARY, defaultValue, found);
}

P<IMemoryBlock> CRegistryValueStore::getMemoryBlock(const String& name, const P<IMemoryBlock>& defaultValue,
                                                    bool* found)
{
    P<IMemoryBlock> block = readVariable(name, REG_BINARY);
    // A value of zero bytes is found here, unlike in getString.
    if (found)
        *found = block != nullptr;
    return block ? block : defaultValue;
}

P<IValueStore> CRegistryValueStore::openSubStore(const String& name, int32_t accessMode)
{
    if (!m_key) {
        // Below a missing key: nothing to read, and nothing may be made.
        if ((accessMode & ValueStoreAccess::write) != 0)
            throwWin32Error(ERROR_ACCESS_DENIED);
        return adopt<IValueStore>(new CRegistryValueStore);
    }
    // The name is a path below this key, and opening it for writing creates it.
    return adopt<IValueStore>(new CRegistryValueStore(m_key, name, accessMode));
}

bool CRegistryValueStore::hasValue(const String& name)
{
    if (!m_key)
        return false;
    const CWideName wideName(name);
    return RegQueryValueExW(m_key, wideName.get(), nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
}

bool CRegistryValueStore::hasSubStore(const String& name)
{
    if (!m_key)
        return false;
    const std::u16string path = wideTextOf(name);
    HKEY key = nullptr;
    if (RegOpenKeyExW(m_key, path.c_str(), 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS)
        return false;
    // An empty name can give back the very handle passed in, and closing that would close this
    // store's own key.
    if (key != m_key)
        RegCloseKey(key);
    return true;
}

P<IConstEnum> CRegistryValueStore::getValueNames()
{
    if (!m_key)
        return createEmptyEnum();
    DWORD longest = 0;
    // Asks only for the length of the longest value name, which collectNames uses to size its
    // buffer.
    check(RegQueryInfoKeyW(m_key, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &longest, nullptr,
                           nullptr, nullptr));
    return collectNames(m_key, longest, enumValueName);
}

P<IConstEnum> CRegistryValueStore::getSubStoreNames()
{
    if (!m_key)
        return createEmptyEnum();
    DWORD longest = 0;
    check(RegQueryInfoKeyW(m_key, nullptr, nullptr, nullptr, nullptr, &longest, nullptr, nullptr, nullptr, nullptr,
                           nullptr, nullptr));
    return collectNames(m_key, longest, enumSubKeyName);
}

void CRegistryValueStore::removeValue(const String& name)
{
    if (!m_key)
        throwWin32Error(ERROR_FILE_NOT_FOUND);
    const CWideName wideName(name);
    // A value that does not exist is an error here and throws.
    check(RegDeleteValueW(m_key, wideName.get()));
}

void CRegistryValueStore::removeSubStore(const String& name)
{
    if (!m_key)
        throwWin32Error(ERROR_FILE_NOT_FOUND);
    const std::u16string path = wideTextOf(name);
    // An empty name would name this store's own key.
    if (path.empty())
        throw CInvalidArgError(String("empty name"), String("removeSubStore"));
    // The layer is always of the NT family, whose tree deletion takes the
    // sub-keys along.
    check(SHDeleteKeyW(m_key, path.c_str()));
}

// ---- Factory ----

P<IValueStore> CRegistryValueStoreFactory::openValueStore(const IURI* uri, int32_t accessMode)
{
    // Null tells the caller that the address is not for this factory, whereas an unknown root key
    // below is an error.
    if (!uri || !uri->hasScheme(String::fromLatin1Literal("registry")))
        return nullptr;
    const std::u16string path = wideTextOf(uri->getPath());
    // HKEY_CURRENT_USER/Software/X splits into the root HKEY_CURRENT_USER and the key path
    // Software\X. Without a slash the whole path is the root name and the key path stays empty. A
    // path that begins with a slash has an empty root name and ends in the error below.
    const size_t slash = path.find(u'/');
    const std::u16string rootName = path.substr(0, slash);
    std::u16string keyPath = slash == std::u16string::npos ? std::u16string() : path.substr(slash + 1);
    // Every slash becomes a separator, so a key whose own name contains one cannot be addressed.
    std::replace(keyPath.begin(), keyPath.end(), u'/', u'\\');

    struct SRoot {
        const char16_t* name;
        HKEY key;
    };
    const SRoot roots[] = {
        {u"HKEY_CURRENT_USER", HKEY_CURRENT_USER},
        {u"HKEY_LOCAL_MACHINE", HKEY_LOCAL_MACHINE},
        {u"HKEY_CLASSES_ROOT", HKEY_CLASSES_ROOT},
        {u"HKEY_USERS", HKEY_USERS},
    };
    for (const SRoot& root : roots) {
        // The comparison is exact, so the root name must be in capitals.
        if (rootName == root.name)
            return adopt<IValueStore>(new CRegistryValueStore(root.key, stringOfWideText(keyPath), accessMode));
    }
    throw CError(localize(String::fromLatin1Literal("korvo.win32.CRegistryValueStore.unknownBaseKey"),
                          String::fromLatin1Literal("Unknown registry base key: %KEY%"))
                     .replace(String::fromLatin1Literal("%KEY%"), stringOfWideText(rootName)));
}

}
