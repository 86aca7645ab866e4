// CArgList: a small ordered list of named arguments that callers fill and
// pass on, for example to the GUI builder.
//
// Names are compared exactly; lookups walk the arguments from the front.
// Arguments are CArg records: the list makes and frees its own (set), and
// may also hold records of the caller (setArg), which it neither copies nor
// frees; such a record must outlive the list's use. The list may itself live
// on the caller's stack while it is passed on as an IValueList.
//
// clone and getNames go through a case-insensitive CValueList copy, so names
// that differ only in case become one entry there. No locks.
#pragma once

#include "korvo/Object.h"
#include "korvo/P.h"
#include "korvo/SimpleArray.h"
#include "korvo/String.h"
#include "korvo/ValueList.h"

#include <cstdint>

namespace korvo {

struct CArg {
    String name;
    P<IBase> value;
};

class CArgList : public CObject, public CTypedValueList {
public:
    CArgList() = default;
    CArgList(const CArgList&) = delete;
    CArgList& operator=(const CArgList&) = delete;
    ~CArgList() override;

    // Appends the caller's record itself when no argument has its name;
    // otherwise the existing argument takes the record's value and the
    // record is not kept.
    void setArg(CArg& record);
    // The same as set.
    bool setArg(const String& name, P<IBase> value);

    // Always true.
    bool isCaseSensitive() const override;
    bool has(const String& name) const override;
    P<IBase> get(const String& name) const override;
    // Replaces the first argument's value, or appends a record of the list's
    // own.
    bool set(const String& name, P<IBase> value) override;
    // Takes the first argument of the name out; frees it when it is the
    // list's own.
    bool remove(const String& name) override;
    // Frees the list's own records; the caller's are left alone.
    void clear() override;
    // The names of a clone; the enumeration keeps that clone alive.
    P<IConstEnum> getNames() const override;
    // A case-insensitive CValueList, set argument by argument in order.
    P<IValueList> clone() const override;
    // Sets each of the other's names to its value; existing arguments stay.
    IValueList& assign(const IValueList& other) override;

    // The arguments in order, own and the caller's alike.
    int32_t getArgCount() const { return m_args.m_nSize; }
    const CArg& getArgAt(int32_t index) const { return *m_args.getAt(index); }

private:
    // The index of the first argument of the name, or -1.
    int32_t indexOf(const String& name) const;

    TSimpleArray<CArg*> m_args;
    TSimpleArray<CArg*> m_ownedArgs;
};

}
