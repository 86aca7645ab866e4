// Walks one list of child elements with every "include" element replaced by
// the child elements of the included file's root, in place; included files
// may include further files. Comments and text are passed over.
#pragma once

#include "korvo/gui/builder/CGUIBuilder.h"
#include "korvo/gui/builder/LayoutElement.h"

#include <vector>

namespace korvo::gui {

class CLayoutDocument;

// The file an "include" element of the document names; "MissingAttribute"
// without a `uri`.
P<IURI> includedURI(const CLayoutElement& include, const CLayoutDocument& holder);

class CLayoutElementWalker {
public:
    // The children of the parent; nothing for a null parent.
    CLayoutElementWalker(CGUIBuilder& builder, const CLayoutElement& parent);

    // The next element of the list; a null element at its end.
    CLayoutElement next();
    // The next element named exactly `name`; a null element when none is left.
    CLayoutElement find(const char* name);

private:
    // Replaces an "include" at the current place by the first child of the
    // included file's root, and climbs back out of finished files.
    void expand();

    CGUIBuilder& m_builder;
    CLayoutElement m_current;
    bool m_bFirst = true;
    // Where to go on when the file being walked ends.
    std::vector<CLayoutElement> m_returns;
};

}
