// The global localizer over a language pack's string table: the texts of
// the pack in use by key, and the caller's default text for every key the
// pack lacks or stores without a text.
//
// The localizer shares the table with its owner (the language manager's
// loaded pack), so it stays usable as long as someone holds it. Any thread
// may call it; one lock guards the table.
#pragma once

#include "korvo/Object.h"
#include "korvo/StringLocalizer.h"
#include "lumivex/shell/language/LangPackStringTable.h"

#include <memory>
#include <mutex>

namespace lvx {

class CStringMapStringLocalizer : public korvo::CObject, public korvo::IStringLocalizer {
public:
    explicit CStringMapStringLocalizer(std::shared_ptr<CLangPackStringTable> table);

    void clear() override;
    // The key's entry, added when missing, gets the text (a null string
    // makes it absent).
    void setText(const korvo::String& key, const korvo::String& text) override;
    // The entry's text when the key is there with a text (also an empty
    // one), else the default.
    korvo::String getText(const korvo::String& key, const korvo::String& defaultText) override;

private:
    std::shared_ptr<CLangPackStringTable> m_table;
    std::mutex m_lock;
};

}
