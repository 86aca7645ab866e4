// Looks user-visible texts up by key, with an English default alongside.
#pragma once

#include "korvo/IBase.h"
#include "korvo/P.h"
#include "korvo/String.h"

namespace korvo {

class IStringLocalizer : public virtual IBase {
public:
    // Set while the core package runs; null before and after.
    static P<IStringLocalizer> global;
    // The localizer's key string; kept for other programs, nothing here looks it up.
    static constexpr const char* keyString = "korvo.StringLocalizer";

    virtual void clear() = 0;
    virtual void setText(const String& key, const String& text) = 0;
    // The stored text of the key, else the default text.
    virtual String getText(const String& key, const String& defaultText) = 0;
};

// The global localizer's text for the key; the default text while no
// localizer is set.
String localize(const String& key, const String& defaultText);

}
