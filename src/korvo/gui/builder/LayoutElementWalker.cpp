/*
 * Flattens a list of child elements and the files it includes into one sequence. next() moves to
 * the following sibling and lets expand() settle on a real element or the end; find() is a loop
 * over next(). Return places are kept on a stack, so nested includes need no recursion.
 */
#include "LayoutElementWalker.h"

#include "GUIBuilderErrors.h"
#include "korvo/gui/builder/LayoutDocument.h"

#include <cstring>

namespace korvo::gui {

namespace {

CLayoutElement firstChild(const CLayoutElement& parent)
{
    return parent.isNull() ? CLayoutElement()
                           : CLayoutElement(parent.get()->FirstChildElement(), parent.getDocument());
}

CLayoutElement nextSibling(const CLayoutElement& element)
{
    return CLayoutElement(element.get()->NextSiblingElement(), element.getDocument());
}

}

CLayoutElementWalker::CLayoutElementWalker(CGUIBuilder& builder, const CLayoutElement& parent)
    : m_builder(builder)
    , m_current(firstChild(parent))
{
}

CLayoutElement CLayoutElementWalker::next()
{
    if (m_current.isNull())
        return m_current;
    // The constructor already stands on the first child, so the first call only expands it.
    if (m_bFirst)
        m_bFirst = false;
    else
        m_current = nextSibling(m_current);
    expand();
    return m_current;
}

CLayoutElement CLayoutElementWalker::find(const char* name)
{
    for (CLayoutElement element = next(); !element.isNull(); element = next()) {
        if (std::strcmp(element.get()->Value(), name) == 0)
            return element;
    }
    return CLayoutElement();
}

void CLayoutElementWalker::expand()
{
    for (;;) {
        if (m_current.isNull()) {
            if (m_returns.empty())
                return;
            m_current = m_returns.back();
            m_returns.pop_back();
            continue;
        }
        if (std::strcmp(m_current.get()->Value(), "include") != 0)
            return;
        const CLayoutDocument& holder = *m_current.getDocument();
        // The path is resolved against the document that holds the include, which may itself be an
        // included one.
        const CLayoutDocument& included = m_builder.loadDocument(*includedURI(m_current, holder));
        // Saved before m_current is overwritten. It is null when the include came last; the loop
        // then pops another level.
        m_returns.push_back(nextSibling(m_current));
        m_current = firstChild(included.getRoot());
    }
}

P<IURI> includedURI(const CLayoutElement& include, const CLayoutDocument& holder)
{
    const String path = include.getText("uri");
    if (path.isNull())
        throwMissingAttribute(holder.getName(), include.getLine(), String::fromLatin1Literal("uri"));
    return createRelativeURI(*makeURI(path), holder.getURI());
}

}
