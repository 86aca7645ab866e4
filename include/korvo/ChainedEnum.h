// Enumerations that run through several enumerations one after the other,
// in the order they were added; sub-enumerations without elements are
// skipped.
//
// The creator adds the sub-enumerations and then hands the enumeration out:
// the first enumeration call locks it, and add then throws
// CInvalidObjectStateError. getCount is the total of the sub-enumerations'
// counts as they were added (not the number left), or -1 once any of them
// could not tell. reset starts again from the first sub-enumeration without
// resetting the sub-enumerations, so those read to their end stay there.
#pragma once

#include "korvo/Array.h"
#include "korvo/Enumerations.h"
#include "korvo/Object.h"

#include <cstdint>

namespace korvo {

// What both chained enumerations keep: the sub-enumerations, the one being
// read and the total count. Every call but add and isLocked locks the chain.
template <class Sub>
class TSubEnumChain {
public:
    TSubEnumChain();

    bool isLocked() const { return m_bLocked; }
    void add(P<Sub> subEnum);
    // The first sub-enumeration, from the current one on, with an element
    // left; null when none has.
    Sub* current();
    int32_t getCount();
    void reset();

private:
    P<IArray> m_subEnums;
    P<Sub> m_current;
    int32_t m_index = 0;
    int32_t m_totalCount = 0;
    bool m_bLocked = false;
};

class CMultiEnum : public CObject, public IEnum {
public:
    void add(P<IEnum> subEnum);

    bool hasMoreElements() override;
    int32_t getCount() override;
    PC<IBase> next() override;
    void reset() override;
    P<IBase> nextElement() override;

private:
    TSubEnumChain<IEnum> m_chain;
};

class CConstMultiEnum : public CObject, public IConstEnum {
public:
    void add(P<IConstEnum> subEnum);

    bool hasMoreElements() override;
    int32_t getCount() override;
    PC<IBase> next() override;
    void reset() override;

private:
    TSubEnumChain<IConstEnum> m_chain;
};

}
