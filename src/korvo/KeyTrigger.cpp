/*
 * Holds a trigger's name, its callbacks and the sequence of key combinations parsed from a
 * comma-separated text; CKeyTriggerManager steps through that sequence.
 */
#include "korvo/KeyTrigger.h"

#include "korvo/Cast.h"

namespace korvo {

CKeyTrigger::CKeyTrigger(const CCallbackRecord& callback, const String& name, const String& text)
    : m_name(name)
    , m_combinations(adopt<IArray>(new CArray))
{
    if (!text.isEmpty()) {
        SStringPosition position = SStringPosition::START;
        // Each call moves the position past one comma, and to the end after the last piece. "A,B"
        // gives two combinations in that order; an empty piece, as in "A,,B", makes
        // CKeyCombination throw.
        while (!position.isEnd()) {
            const String combinationText(text->nextTokenChar(position, ','));
            m_combinations->add(adopt<IBase>(new CKeyCombination(combinationText)));
        }
    }
    if (callback.target || callback.method)
        addCallback(m_callbacks, callback);
}

CKeyTrigger::~CKeyTrigger()
{
    clearCallbacks(m_callbacks);
}

String CKeyTrigger::getName() const
{
    return m_name;
}

void CKeyTrigger::setEnabled(bool enabled)
{
    m_bEnabled = enabled;
}

bool CKeyTrigger::isEnabled() const
{
    return m_bEnabled;
}

int32_t CKeyTrigger::getKeyCombinationCount() const
{
    return m_combinations->getSize();
}

P<IKeyCombination> CKeyTrigger::getKeyCombination(int32_t index) const
{
    return P<IKeyCombination>(cast<IKeyCombination>(m_combinations->getAt(index)));
}

int64_t CKeyTrigger::getTimeout() const
{
    return m_timeout;
}

// Returns the list head by reference, so callers can change the list itself.
CCallbackRecord*& CKeyTrigger::getCallbacks()
{
    return m_callbacks;
}

}
