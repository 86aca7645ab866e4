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

class CInt : public CObject, public IInt {
public:
    explicit CInt(int32_t value) : m_value(value) {}

    void setValue(int32_t value) override { m_value = value; }
    int32_t getValue() const override { return m_value; }

private:
    int32_t m_value;
};

class CInt64 : public CObject, public IInt64 {
public:
    explicit CInt64(int64_t value) : m_value(value) {}

    void setValue(int64_t value) override { m_value = value; }
    int64_t getValue() const override { return m_value; }

private:
    int64_t m_value;
};

class CFloat : public CObject, public IFloat {
public:
    explicit CFloat(float value) : m_value(value) {}

    void setValue(float value) override { m_value = value; }
    float getValue() const override { return m_value; }

private:
    float m_value;
};

class CDouble : public CObject, public IDouble {
public:
    explicit CDouble(double value) : m_value(value) {}

    void setValue(double value) override { m_value = value; }
    double getValue() const override { return m_value; }

private:
    double m_value;
};

class CBool : public CObject, public IBool {
public:
    explicit CBool(bool value) : m_value(value) {}

    void setValue(bool value) override { m_value = value; }
    bool getValue() const override { return m_value; }

private:
    bool m_value;
};

// A new CInt holding the value.
P<IInt> createInt(int32_t value);

}
