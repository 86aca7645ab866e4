/*
 * Reads and changes a shared language pack table under one lock. Keys and new texts are converted
 * before the lock is taken, which keeps the time under it short.
 */
#include "lumivex/shell/language/StringMapStringLocalizer.h"

#include "korvo/windows/WideText.h"

#include <utility>

namespace lvx {

CStringMapStringLocalizer::CStringMapStringLocalizer(std::shared_ptr<CLangPackStringTable> table)
    : m_table(std::move(table))
{
}

void CStringMapStringLocalizer::clear()
{
    const std::lock_guard<std::mutex> hold(m_lock);
    m_table->clear();
}

void CStringMapStringLocalizer::setText(const korvo::String& key, const korvo::String& text)
{
    const std::u16string keyUnits = korvo::win32::wideTextOf(key);
    langid::CText value;
    if (text.isNotNull())
        value.assign(korvo::win32::wideTextOf(text));
    const std::lock_guard<std::mutex> hold(m_lock);
    // An existing entry is overwritten; an absent value makes getText return the caller's default
    // again.
    m_table->insert(keyUnits).text = std::move(value);
}

korvo::String CStringMapStringLocalizer::getText(const korvo::String& key, const korvo::String& defaultText)
{
    const std::u16string keyUnits = korvo::win32::wideTextOf(key);
    const std::lock_guard<std::mutex> hold(m_lock);
    const CLangPackStringTable::SEntry* entry = m_table->find(keyUnits);
    if (!entry || entry->text.isAbsent())
        return defaultText;
    // Converted while the lock is held, so that no setText or clear changes the entry meanwhile.
    return korvo::win32::stringOfWideText(entry->text.view());
}

}
