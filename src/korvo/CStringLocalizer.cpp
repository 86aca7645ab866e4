/*
 * Keeps localized texts by case-sensitive key in a value list, with one mutex around each access
 * so that threads can share it.
 */
#include "korvo/CStringLocalizer.h"

#include "korvo/corewin32/MutexImpl.h"

namespace korvo {

CStringLocalizer::CStringLocalizer() : m_texts(CValueList::ENameCase::sensitive), m_lock(win32::createMutex())
{
}

void CStringLocalizer::clear()
{
    const CMutexLock lock(m_lock);
    m_texts.clear();
}

void CStringLocalizer::setText(const String& key, const String& text)
{
    const CMutexLock lock(m_lock);
    m_texts.setObject(key, P<IBase>(text.get()));
}

String CStringLocalizer::getText(const String& key, const String& defaultText)
{
    const CMutexLock lock(m_lock);
    // The result is built before the lock goes out of scope, so the lookup is fully covered.
    return m_texts.getString(key, defaultText);
}

}
