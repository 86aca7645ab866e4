// One entry of a file dialog's file-type list: the description shown to the
// user and the file-name patterns that belong to it ("*.jpg", "*"). A plain
// value object: it neither checks nor matches names; the dialog that gets it
// turns it into its platform's filter list. GUI thread only.
#pragma once

#include "korvo/Enumerations.h"
#include "korvo/IBase.h"
#include "korvo/P.h"
#include "korvo/String.h"

namespace korvo::gui {

class IFileDialogFilter : public virtual IBase {
public:
    // Stores the text as given, the null string included.
    virtual void setDescription(const String& description) = 0;
    virtual String getDescription() const = 0;
    // Appends the pattern; duplicates are kept.
    virtual void addPattern(const String& pattern) = 0;
    // Removes the first pattern equal to the argument (case-sensitive, the
    // whole text); false when none is.
    virtual bool removePattern(const String& pattern) = 0;
    // The patterns (IString) in the order they were added.
    virtual P<IConstEnum> enumPatterns() const = 0;
};

}
