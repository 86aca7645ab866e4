// Boxed values: small reference-counted objects holding one int, 64-bit int,
// float, double or bool, so that plain values can travel in value lists.
//
// A box is mutable and value lists store boxes by reference: changing a
// stored box changes what the list answers. Boxes take no locks; their counts
// are atomic like every object's. They keep the general object text of
// CObject (no text of their value).
#pragma once

#include "korvo/IBase.h"
#include "korvo/Object.h"
#include "korvo/P.h"

#include <cstdint>

namespace korvo {

class IInt : public virtual IBase {
public:
    virtual void setValue(int32_t value) = 0;
    virtual int32_t getValue() const = 0;
};

class IInt64 : public virtual IBase {
public:
    virtual void setValue(int64_t value) = 0;
    virtual int64_t getValue() const = 0;
};

class IFloat : public virtual IBase {
public:
    virtual void setValue(float value) = 0;
    virtual float getValue() const = 0;
};

class IDouble : public virtual IBase {
public:
    virtual void setValue(double value) = 0;
    virtual double getValue() const = 0;
};

class IBool : public virtual IBase {
public:
    virtual void setValue(bool value) = 0;
    virtual bool getValue() const = 0;
};

// The one implementation of every box: the value its interface gets and
// sets. Each box class names an instance, so its objects keep their own
// class name.
template <class TInterface, class TValue>
class TBoxedValue : public CObject, public TInterface {
public:
    explicit TBoxedValue(TValue value) : m_value(value) {}

    void setValue(TValue value) override { m_value = value; }
    TValue getValue() const override { return m_value; }

private:
    TValue m_value;
};

class CInt : public TBoxedValue<IInt, int32_t> {
public:
    using TBoxedValue::TBoxedValue;
};

class CInt64 : public TBoxedValue<IInt64, int64_t> {
public:
    using TBoxedValue::TBoxedValue;
};

class CFloat : public TBoxedValue<IFloat, float> {
public:
    using TBoxedValue::TBoxedValue;
};

class CDouble : public TBoxedValue<IDouble, double> {
public:
    using TBoxedValue::TBoxedValue;
};

class CBool : public TBoxedValue<IBool, bool> {
public:
    using TBoxedValue::TBoxedValue;
};

// A new CInt holding the value.
P<IInt> createInt(int32_t value);

}
