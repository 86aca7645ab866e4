/*
 * Holds the description of a file dialog filter and its list of patterns. Patterns stay in the
 * order they were added, and the same one may be added twice.
 */
#include "korvo/gui/window/CFileDialogFilter.h"

#include <utility>

namespace korvo::gui {

CFileDialogFilter::CFileDialogFilter(const String& description, const String& firstPattern)
    : m_description(String::emptyUTF8())
    , m_patterns(newArrayObject())
{
    // A null description leaves the empty text from the initializer in place.
    if (description.isNotNull())
        m_description = description;
    if (firstPattern.isNotNull())
        addPattern(firstPattern);
}

void CFileDialogFilter::setDescription(const String& description)
{
    m_description = description;
}

String CFileDialogFilter::getDescription() const
{
    return m_description;
}

void CFileDialogFilter::addPattern(const String& pattern)
{
    m_patterns->add(P<IBase>(pattern.get()));
}

bool CFileDialogFilter::removePattern(const String& pattern)
{
    for (int32_t index = 0; index < m_patterns->getSize(); ++index) {
        // The list stores plain IBase objects, so each is cast back to the string that addPattern
        // put in.
        const auto* kept = dynamic_cast<const IString*>(std::as_const(*m_patterns).getAt(index));
        if (kept->equals(pattern, 0, -1)) {
            // Only the first match goes; returning at once also means that the shifted indexes are
            // not used again.
            m_patterns->removeAt(index);
            return true;
        }
    }
    return false;
}

P<IConstEnum> CFileDialogFilter::enumPatterns() const
{
    return m_patterns->getConstEnum();
}

}
