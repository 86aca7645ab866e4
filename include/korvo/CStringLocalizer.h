// CStringLocalizer: the framework's own localizer, a table of texts by key.
//
// Keys are compared exactly (case matters). The core package makes one at
// start and publishes it in IStringLocalizer::global; the application fills
// it when the user's language is loaded. Every operation runs under the
// localizer's own lock, so any thread may look texts up while another stores
// them. Placeholders in texts are left for the caller to replace.
#pragma once

#include "korvo/CValueList.h"
#include "korvo/Mutex.h"
#include "korvo/Object.h"
#include "korvo/P.h"
#include "korvo/StringLocalizer.h"

namespace korvo {

class CStringLocalizer : public CObject, public IStringLocalizer {
public:
    CStringLocalizer();
    CStringLocalizer(const CStringLocalizer&) = delete;
    CStringLocalizer& operator=(const CStringLocalizer&) = delete;

    void clear() override;
    void setText(const String& key, const String& text) override;
    // The default also for a key whose stored text is the null string.
    String getText(const String& key, const String& defaultText) override;

private:
    CValueList m_texts;
    P<IMutex> m_lock;
};

}
