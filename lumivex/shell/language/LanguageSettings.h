// What the language manager needs of the application object: the language
// folder and the settings stores. The application object implements it; the
// names are those of its own operations.
#pragma once

#include "korvo/IBase.h"
#include "korvo/P.h"
#include "korvo/String.h"
#include "korvo/URI.h"

namespace lvx {

class ILanguageSettings : public virtual korvo::IBase {
public:
    // The program's "lang/" folder.
    virtual korvo::P<korvo::IURI> getLanguageFolder() = 0;
    // The per-user value, or the default when it is absent.
    virtual korvo::String getUserString(const korvo::String& name, const korvo::String& defaultText) = 0;
    virtual void setUserString(const korvo::String& name, const korvo::String& text) = 0;
    // The per-machine value, or the default when it is absent.
    virtual korvo::String getMachineString(const korvo::String& name, const korvo::String& defaultText) = 0;
    virtual void removeMachineValue(const korvo::String& name) = 0;
};

}
