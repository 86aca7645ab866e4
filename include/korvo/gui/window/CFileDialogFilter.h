// The file-dialog filter of the toolkit: a description and an ordered list of
// patterns, each kept as its IString.
#pragma once

#include "korvo/Array.h"
#include "korvo/Object.h"
#include "korvo/gui/window/FileDialogFilter.h"

namespace korvo::gui {

class CFileDialogFilter : public CObject, public virtual IFileDialogFilter {
public:
    // A null description leaves the description empty; a null first pattern
    // adds none.
    CFileDialogFilter(const String& description, const String& firstPattern);

    void setDescription(const String& description) override;
    String getDescription() const override;
    void addPattern(const String& pattern) override;
    bool removePattern(const String& pattern) override;
    P<IConstEnum> enumPatterns() const override;

private:
    String m_description;
    P<CArray> m_patterns;
};

}
