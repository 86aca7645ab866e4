// Value stores: hierarchical stores of named, typed settings, opened for a
// URI through a value-store factory (usually the global manager, see
// korvo::openValueStore in korvo/ValueStoreManager.h).
//
// A getter answers its default when the value is absent or stored as another
// kind; the optional found flag tells which happened. Whether a store may be
// used from several threads is up to its implementation.
#pragma once

#include "korvo/Enumerations.h"
#include "korvo/IBase.h"
#include "korvo/MemoryBlock.h"
#include "korvo/P.h"
#include "korvo/String.h"
#include "korvo/URI.h"

#include <cstdint>

namespace korvo {

// Access-mode bits of openValueStore and openSubStore.
struct ValueStoreAccess {
    static constexpr int32_t read = 1;
    // Also creates a missing store.
    static constexpr int32_t write = 2;
    static constexpr int32_t readWrite = read | write;
};

class IValueStore : public virtual IBase {
public:
    virtual void setString(const String& name, const String& value) = 0;
    virtual void setInt(const String& name, int32_t value) = 0;
    virtual void setInt64(const String& name, int64_t value) = 0;
    virtual void setBool(const String& name, bool value) = 0;
    virtual void setDouble(const String& name, double value) = 0;
    // Stores the block's bytes, not the block.
    virtual void setMemoryBlock(const String& name, const IMemoryBlock* block) = 0;
    virtual void setBinary(const String& name, const uint8_t* bytes, int32_t count) = 0;

    // found, when not null, is set to whether the value was there with the
    // asked kind.
    virtual String getString(const String& name, const String& defaultValue, bool* found = nullptr) = 0;
    virtual int32_t getInt(const String& name, int32_t defaultValue, bool* found = nullptr) = 0;
    virtual int64_t getInt64(const String& name, int64_t defaultValue, bool* found = nullptr) = 0;
    virtual bool getBool(const String& name, bool defaultValue, bool* found = nullptr) = 0;
    virtual double getDouble(const String& name, double defaultValue, bool* found = nullptr) = 0;
    virtual P<IMemoryBlock> getMemoryBlock(const String& name, const P<IMemoryBlock>& defaultValue,
                                           bool* found = nullptr) = 0;

    // The store below this one; accessMode as ValueStoreAccess.
    virtual P<IValueStore> openSubStore(const String& name, int32_t accessMode) = 0;
    virtual bool hasValue(const String& name) = 0;
    virtual bool hasSubStore(const String& name) = 0;
    // The names as strings.
    virtual P<IConstEnum> getValueNames() = 0;
    virtual P<IConstEnum> getSubStoreNames() = 0;
    virtual void removeValue(const String& name) = 0;
    // Removes the store below with everything in it.
    virtual void removeSubStore(const String& name) = 0;

    // Two operations without a defined purpose; the platform's store gives
    // them no effect.
    virtual void reserved1() {}
    virtual void reserved2() {}
};

class IValueStoreFactory : public virtual IBase {
public:
    // Null when the factory does not serve the URI; accessMode as
    // ValueStoreAccess.
    virtual P<IValueStore> openValueStore(const IURI* uri, int32_t accessMode) = 0;
};

}
