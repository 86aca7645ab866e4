// Value stores on registry keys, opened for URIs of the scheme "registry".
//
// The URI's path is a root key name ("HKEY_CURRENT_USER",
// "HKEY_LOCAL_MACHINE", "HKEY_CLASSES_ROOT", "HKEY_USERS"), a "/" and the key
// path with "/" between its parts. A store keeps its key open for its whole
// life; a store opened for reading on a missing key has no key and answers
// every read with its default. Kinds are kept as REG_SZ (UTF-16 with its
// terminator), REG_DWORD (32-bit integers and booleans), REG_QWORD and
// REG_BINARY (doubles as their 8 IEEE bytes, memory blocks as they are).
// Stores take no lock; the registry calls are safe from any thread.
#pragma once

#include "korvo/Object.h"
#include "korvo/P.h"
#include "korvo/ValueStore.h"
#include "winapi/advapi32.h"

namespace korvo::win32 {

class CRegistryValueStore : public CObject, public IValueStore {
public:
    // Opens the key below `root`: for reading (ValueStoreAccess::read) it
    // may be missing; for writing it is created with its missing parents.
    // Other failures throw as throwWin32Error does.
    CRegistryValueStore(HKEY root, const String& keyPath, int32_t accessMode);
    ~CRegistryValueStore() override;
    CRegistryValueStore(const CRegistryValueStore&) = delete;
    CRegistryValueStore& operator=(const CRegistryValueStore&) = delete;

    void setString(const String& name, const String& value) override;
    void setInt(const String& name, int32_t value) override;
    void setInt64(const String& name, int64_t value) override;
    void setBool(const String& name, bool value) override;
    void setDouble(const String& name, double value) override;
    void setMemoryBlock(const String& name, const IMemoryBlock* block) override;
    void setBinary(const String& name, const uint8_t* bytes, int32_t count) override;

    String getString(const String& name, const String& defaultValue, bool* found = nullptr) override;
    int32_t getInt(const String& name, int32_t defaultValue, bool* found = nullptr) override;
    int64_t getInt64(const String& name, int64_t defaultValue, bool* found = nullptr) override;
    bool getBool(const String& name, bool defaultValue, bool* found = nullptr) override;
    double getDouble(const String& name, double defaultValue, bool* found = nullptr) override;
    P<IMemoryBlock> getMemoryBlock(const String& name, const P<IMemoryBlock>& defaultValue,
                                   bool* found = nullptr) override;

    // The name is a key path below this key ("\" separates levels).
    P<IValueStore> openSubStore(const String& name, int32_t accessMode) override;
    bool hasValue(const String& name) override;
    bool hasSubStore(const String& name) override;
    P<IConstEnum> getValueNames() override;
    P<IConstEnum> getSubStoreNames() override;
    // A missing value or sub-store throws CFileNotFoundError.
    void removeValue(const String& name) override;
    void removeSubStore(const String& name) override;

    // Null when the store has no key.
    HKEY getKey() const { return m_key; }

private:
    // A store without a key, below a store that has none.
    CRegistryValueStore() = default;

    void setValue(const String& name, DWORD type, const void* data, size_t size);
    // Reads a value of exactly `width` bytes; false when it is absent, of
    // another type or of another size.
    bool readFixed(const String& name, DWORD expectedType, void* out, DWORD width);
    // The value readFixed finds, else the default; `found` (when given) tells
    // which.
    template <class T>
    T getFixed(const String& name, DWORD expectedType, T defaultValue, bool* found);
    // The value's bytes, or null when it is absent or of another type.
    P<IMemoryBlock> readVariable(const String& name, DWORD expectedType);

    HKEY m_key = nullptr;
};

class CRegistryValueStoreFactory : public CObject, public IValueStoreFactory {
public:
    // Null for a URI whose scheme is not "registry"; an unknown root name
    // throws CError.
    P<IValueStore> openValueStore(const IURI* uri, int32_t accessMode) override;
};

}
