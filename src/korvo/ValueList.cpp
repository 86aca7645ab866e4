/*
 * Reads boxed values as plain types and stores plain values boxed. The valueAs functions try one
 * box type after another and give the caller's default when none fits, which covers missing values
 * and wrong types alike. The typed getters of CTypedValueList fetch a value by name and pass it
 * through these functions; the setters wrap their argument in a new box and hand it to set().
 * Number types convert into each other, but bool, string and URI accept only their own kind.
 */
#include "korvo/ValueList.h"

#include "korvo/BoxedValues.h"
#include "korvo/Cast.h"

#include <cmath>
#include <limits>

namespace korvo {

namespace {

// Truncates toward zero, saturating at the ends of Integer's range; not a
// number gives the default.
template <class Integer>
Integer truncated(double value, Integer defaultValue)
{
    using Limits = std::numeric_limits<Integer>;
    // Tested first, because every comparison with it is false and it would reach the cast, whose
    // result is then undefined.
    if (std::isnan(value))
        return defaultValue;
    // Both ends are powers of two, so the doubles are exact.
    constexpr double upperBound = -static_cast<double>(Limits::min());
    constexpr double lowerBound = static_cast<double>(Limits::min());
    // The bound is one above the largest value. For int32_t it is 2147483648, so 2147483647.5
    // passes on to the cast and gives 2147483647, while 2147483648.0 stops here.
    if (value >= upperBound)
        return Limits::max();
    if (value <= lowerBound)
        return Limits::min();
    return static_cast<Integer>(value);
}

}

// A boxed number is not read as true or false; it gives the default.
bool valueAsBool(IBase* value, bool defaultValue)
{
    if (const IBool* box = cast<IBool>(value))
        return box->getValue();
    return defaultValue;
}

int32_t valueAsInt(IBase* value, int32_t defaultValue)
{
    if (const IInt* box = cast<IInt>(value))
        return box->getValue();
    if (const IInt64* box = cast<IInt64>(value))
        return static_cast<int32_t>(box->getValue());
    if (const IDouble* box = cast<IDouble>(value))
        return truncated(box->getValue(), defaultValue);
    if (const IFloat* box = cast<IFloat>(value))
        return truncated(double{box->getValue()}, defaultValue);
    return defaultValue;
}

// The order of the tests matters only for an object that is several kinds of box: the first match
// wins, and the exact type comes first.
int64_t valueAsInt64(IBase* value, int64_t defaultValue)
{
    if (const IInt64* box = cast<IInt64>(value))
        return box->getValue();
    if (const IDouble* box = cast<IDouble>(value))
        return truncated(box->getValue(), defaultValue);
    if (const IInt* box = cast<IInt>(value))
        return box->getValue();
    if (const IFloat* box = cast<IFloat>(value))
        return truncated(double{box->getValue()}, defaultValue);
    return defaultValue;
}

// Large integers are rounded to what a float can hold: 16777217 becomes 16777216. The same goes
// for doubles with more digits than a float has.
float valueAsFloat(IBase* value, float defaultValue)
{
    if (const IFloat* box = cast<IFloat>(value))
        return box->getValue();
    if (const IDouble* box = cast<IDouble>(value))
        return static_cast<float>(box->getValue());
    if (const IInt64* box = cast<IInt64>(value))
        return static_cast<float>(box->getValue());
    if (const IInt* box = cast<IInt>(value))
        return static_cast<float>(box->getValue());
    return defaultValue;
}

double valueAsDouble(IBase* value, double defaultValue)
{
    if (const IDouble* box = cast<IDouble>(value))
        return box->getValue();
    if (const IFloat* box = cast<IFloat>(value))
        return box->getValue();
    // Exact up to 2 to the power of 53 and rounded beyond it; the int32_t and float cases are
    // exact for every number.
    if (const IInt64* box = cast<IInt64>(value))
        return static_cast<double>(box->getValue());
    if (const IInt* box = cast<IInt>(value))
        return box->getValue();
    return defaultValue;
}

String valueAsString(IBase* value, const String& defaultValue)
{
    IString* string = cast<IString>(value);
    // A string object that is itself null counts as missing.
    if (!string || string->isNull())
        return defaultValue;
    return String(string);
}

// Text is not parsed: a boxed string gives the default, even if it spells a URI.
P<IURI> valueAsURI(IBase* value, const P<IURI>& defaultValue)
{
    if (IURI* uri = cast<IURI>(value))
        return P<IURI>(uri);
    return defaultValue;
}

bool CTypedValueList::getBool(const String& name, bool defaultValue) const
{
    // A temporary returned by get(name) lives to the end of the statement, so the raw pointer
    // stays valid throughout the conversion. The other getters rely on this too.
    return valueAsBool(get(name).get(), defaultValue);
}

int32_t CTypedValueList::getInt(const String& name, int32_t defaultValue) const
{
    return valueAsInt(get(name).get(), defaultValue);
}

int64_t CTypedValueList::getInt64(const String& name, int64_t defaultValue) const
{
    return valueAsInt64(get(name).get(), defaultValue);
}

float CTypedValueList::getFloat(const String& name, float defaultValue) const
{
    return valueAsFloat(get(name).get(), defaultValue);
}

double CTypedValueList::getDouble(const String& name, double defaultValue) const
{
    return valueAsDouble(get(name).get(), defaultValue);
}

String CTypedValueList::getString(const String& name, const String& defaultValue) const
{
    return valueAsString(get(name).get(), defaultValue);
}

P<IURI> CTypedValueList::getURI(const String& name, const P<IURI>& defaultValue) const
{
    return valueAsURI(get(name).get(), defaultValue);
}

// The result is that of set(), passed on unchanged, as in the other setters.
bool CTypedValueList::setInt(const String& name, int32_t value)
{
    return set(name, adopt<IBase>(new CInt(value)));
}

bool CTypedValueList::setInt64(const String& name, int64_t value)
{
    return set(name, adopt<IBase>(new CInt64(value)));
}

bool CTypedValueList::setBool(const String& name, bool value)
{
    return set(name, adopt<IBase>(new CBool(value)));
}

bool CTypedValueList::setDouble(const String& name, double value)
{
    return set(name, adopt<IBase>(new CDouble(value)));
}

bool CTypedValueList::setFloat(const String& name, float value)
{
    return set(name, adopt<IBase>(new CFloat(value)));
}

// Handed on as it is, without a box, and null is not filtered out.
bool CTypedValueList::setObject(const String& name, const P<IBase>& object)
{
    return set(name, object);
}

// Sets each name that other lists and leaves names found only here alone. The results of set() are
// dropped, so a false one does not stop the rest.
void CTypedValueList::setAll(const IValueList& other)
{
    const P<IConstEnum> names = other.getNames();
    while (names->hasMoreElements()) {
        const String name(nextAs<IString>(names));
        set(name, other.get(name));
    }
}

}
