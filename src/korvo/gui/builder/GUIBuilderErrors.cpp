/*
 * Throws the builder's errors with messages in the user's language. A thrower fetches its message
 * through text(), puts the actual names into the placeholders with fill(), and throws the finished
 * text. Faults in the markup, namely a failed parse or a missing attribute, leave as CParseError;
 * the others leave as CError, so a caller can tell the two apart by type.
 */
#include "GUIBuilderErrors.h"

#include "korvo/Errors.h"
#include "korvo/StringLocalizer.h"

namespace korvo::gui {

namespace {

// Both arguments are read as Latin-1 literals, so a key or an English default must stay within
// that character set.
String text(const char* key, const char* english)
{
    return localize(String::fromLatin1Literal(key), String::fromLatin1Literal(english));
}

// The placeholder is passed with its percent signs and has to match the spelling in the message,
// in a translation as well as in the English default.
String fill(const String& text, const char* placeholder, const String& value)
{
    return text.replace(String::fromLatin1Literal(placeholder), value);
}

}

String lineText(int32_t line)
{
    return line > 0 ? String::fromInt(line) : String::fromLatin1Literal("?");
}

void throwXMLParseError(const String& fileName, int32_t line)
{
    const String message =
        text("korvo.gui.CGUIBuilder.XMLParseError", "XML Parse Error in file '%FILE%', line %LINE%.");
    throw CParseError(fill(fill(message, "%FILE%", fileName), "%LINE%", lineText(line)));
}

void throwMissingAttribute(const String& fileText, int32_t line, const String& name)
{
    const String message =
        text("korvo.gui.CGUIBuilder.MissingAttribute",
             "Error parsing GUI file (file '%FILE%', line %LINE%). No attribute '%NAME%' was found.");
    throw CParseError(fill(fill(fill(message, "%FILE%", fileText), "%LINE%", lineText(line)), "%NAME%", name));
}

void throwIncludeCycle(const String& fileText)
{
    throw CError(fill(text("korvo.gui.CGUIBuilder.includeCycle", "The layout file '%FILE%' includes itself."),
                      "%FILE%", fileText));
}

void throwComponentNotFound(const String& id)
{
    throw CError(fill(text("korvo.gui.CGUIBuilder.componentNotFound",
                           "Cannot build component with the ID '%ID%': component not found."),
                      "%ID%", id));
}

void throwNeedParent()
{
    throw CError(text("korvo.gui.CGUIBuilder.needParent", "Parent window is needed but not specified."));
}

void throwUnknownLayout(const String& type)
{
    throw CError(
        fill(text("korvo.gui.CGUIBuilder.unknownLayout", "Unknown layout type: '%TYPE%'."), "%TYPE%", type));
}

void throwUnknownComponentType(const String& type)
{
    throw CError(
        fill(text("korvo.gui.CGUIBuilder.unknownComponentType", "Unknown component type: %TYPE%."), "%TYPE%", type));
}

void throwInvalidWindowSystem(const String& id)
{
    throw CError(
        fill(text("korvo.gui.CGUIBuilder.invalidWindowSystem", "Invalid window system id: '%ID%'."), "%ID%", id));
}

// Raised when a sizelimit has no limit attribute; a value that is present but unknown goes to
// throwUnknownSizeLimitType instead.
void throwNoSizeLimitType()
{
    throw CError(text("korvo.gui.CGUIBuilder.noSizeLimitType", "No size limit type provided."));
}

void throwUnknownSizeLimitType(const String& type)
{
    throw CError(fill(text("korvo.gui.CGUIBuilder.unknownSizeLimitType", "Unknown size limit type: %TYPE%."),
                      "%TYPE%", type));
}

// Only a sizetype that is present and unknown ends here, since an absent one is allowed and stands
// for both minimum and preferred.
void throwUnknownSizeType(const String& type)
{
    throw CError(fill(text("korvo.gui.CGUIBuilder.unknownSizeType", "Unknown size type: %TYPE%."), "%TYPE%", type));
}

void throwUnknownScrollType(const String& type)
{
    throw CError(
        fill(text("korvo.gui.CGUIBuilder.unknownScrollType", "Unknown scroll type: %TYPE%."), "%TYPE%", type));
}

// The placeholder here is %ORIENT%, not the %TYPE% of the neighbouring messages, so a translation
// under this key must use %ORIENT%.
void throwUnknownSplitPanelType(const String& orientation)
{
    const String message =
        text("korvo.gui.CGUIBuilder.unknownSplitPanelType", "Unknown split panel orientation: %ORIENT%.");
    throw CError(fill(message, "%ORIENT%", orientation));
}

}
