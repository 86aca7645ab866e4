// The value-list interface: names mapped to objects, with typed getters.
//
// Plain values travel as boxes (BoxedValues.h). The typed getters share one
// set of conversion rules, offered below for implementations: each tries the
// stored object's interfaces in a fixed order (through korvo::cast, following
// delegates) and answers the caller's default when the name is absent, the
// value is null or no interface fits. Nothing is parsed: a string holding
// "12" gives getInt's default. No getter throws.
//
//   getter     interfaces tried, in order       conversion
//   getBool    IBool                            none; numbers are not bools
//   getInt     IInt, IInt64, IDouble, IFloat     low 32 bits; toward zero
//   getInt64   IInt64, IDouble, IInt, IFloat     sign-extended; toward zero
//   getFloat   IFloat, IDouble, IInt64, IInt     nearest float
//   getDouble  IDouble, IFloat, IInt64, IInt     nearest double
//   getString  IString                          a null string counts as absent
//   getURI     IURI                             the object itself
//
// A double or float outside the range of getInt or getInt64 saturates to the
// nearest end of that range; not a number gives the default.
//
// How names are compared is the implementation's; isCaseSensitive tells.
// Lists take no locks: one thread uses a list at a time.
#pragma once

#include "korvo/Enumerations.h"
#include "korvo/IBase.h"
#include "korvo/P.h"
#include "korvo/String.h"
#include "korvo/URI.h"

#include <cstdint>

namespace korvo {

class IValueList : public virtual IBase {
public:
    // True when names are compared exactly, false when ignoring case.
    virtual bool isCaseSensitive() const = 0;
    // A stored null value counts.
    virtual bool has(const String& name) const = 0;
    // Null when absent.
    virtual P<IBase> get(const String& name) const = 0;
    virtual bool getBool(const String& name, bool defaultValue) const = 0;
    virtual int32_t getInt(const String& name, int32_t defaultValue) const = 0;
    virtual int64_t getInt64(const String& name, int64_t defaultValue) const = 0;
    virtual float getFloat(const String& name, float defaultValue) const = 0;
    virtual double getDouble(const String& name, double defaultValue) const = 0;
    virtual String getString(const String& name, const String& defaultValue) const = 0;
    virtual P<IURI> getURI(const String& name, const P<IURI>& defaultValue) const = 0;
    // Stores the object (may be null), replacing an old value; true when the
    // name was new.
    virtual bool set(const String& name, P<IBase> value) = 0;
    // set with a new box each call.
    virtual bool setInt(const String& name, int32_t value) = 0;
    virtual bool setInt64(const String& name, int64_t value) = 0;
    virtual bool setBool(const String& name, bool value) = 0;
    virtual bool setDouble(const String& name, double value) = 0;
    virtual bool setFloat(const String& name, float value) = 0;
    // set with an object of any interface, reached through its IBase.
    virtual bool setObject(const String& name, const P<IBase>& object) = 0;
    // True when there was a value.
    virtual bool remove(const String& name) = 0;
    virtual void clear() = 0;
    // The names as IString elements; the enumeration keeps what it walks
    // alive, but is valid only while the list is not changed.
    virtual P<IConstEnum> getNames() const = 0;
    // A new, independent list with the same names and the same (shared)
    // values.
    virtual P<IValueList> clone() const = 0;
    // Copies the other list's names and values into this one; what happens
    // to this list's own entries is the implementation's. Assigning a list
    // from itself changes nothing.
    virtual IValueList& assign(const IValueList& other) = 0;
};

// The typed getters and setters written through get and set, for lists whose
// typed calls add nothing of their own; setAll is the copy loop of assign.
class CTypedValueList : public IValueList {
public:
    bool getBool(const String& name, bool defaultValue) const override;
    int32_t getInt(const String& name, int32_t defaultValue) const override;
    int64_t getInt64(const String& name, int64_t defaultValue) const override;
    float getFloat(const String& name, float defaultValue) const override;
    double getDouble(const String& name, double defaultValue) const override;
    String getString(const String& name, const String& defaultValue) const override;
    P<IURI> getURI(const String& name, const P<IURI>& defaultValue) const override;
    bool setInt(const String& name, int32_t value) override;
    bool setInt64(const String& name, int64_t value) override;
    bool setBool(const String& name, bool value) override;
    bool setDouble(const String& name, double value) override;
    bool setFloat(const String& name, float value) override;
    bool setObject(const String& name, const P<IBase>& object) override;

protected:
    // Sets each of the other's names to its value, in the other's order.
    void setAll(const IValueList& other);
};

// The typed getters' conversions of a stored value (see the table above).
bool valueAsBool(IBase* value, bool defaultValue);
int32_t valueAsInt(IBase* value, int32_t defaultValue);
int64_t valueAsInt64(IBase* value, int64_t defaultValue);
float valueAsFloat(IBase* value, float defaultValue);
double valueAsDouble(IBase* value, double defaultValue);
String valueAsString(IBase* value, const String& defaultValue);
P<IURI> valueAsURI(IBase* value, const P<IURI>& defaultValue);

}
