/*
 * Builds the exception classes and their texts. The constructors put the description together when
 * the error is made, from localizable texts with placeholders or from fixed parts. Object errors
 * and URI errors each have a base class, which describes the object or keeps a copy of the
 * address. To serve what(), the description is used in place if its encoding allows, and is
 * otherwise converted into a buffer kept for each thread. Each class overrides clone() with its
 * own type, so a copy made through a base reference keeps its class.
 */
#include "korvo/Errors.h"

#include "ErrorText.h"
#include "korvo/Cast.h"
#include "korvo/CharEncodings.h"
#include "korvo/ErrorTextSlot.h"
#include "korvo/MemoryBlock.h"
#include "korvo/StringLocalizer.h"
#include "korvo/ThreadLocalStorage.h"
#include "korvo/TypeName.h"

#include <cstring>

namespace korvo {

namespace {

String orDefault(const String& text, const char* defaultText)
{
    // Only a null text gets the default; an empty one that is not null stays empty.
    return text.isNull() ? String::fromLatin1Literal(defaultText) : text;
}

String localized(const char* key, const char* defaultText)
{
    return localize(String::fromLatin1Literal(key), String::fromLatin1Literal(defaultText));
}

String concatAll(std::initializer_list<String> parts)
{
    String result = String::emptyUTF8();
    for (const String& part : parts)
        result.append(part);
    return result;
}

// The calling thread's `what` buffer, made with room for `capacity` bytes on
// the thread's first call.
IMemoryBlock* whatBuffer(int32_t capacity)
{
    const P<IThreadLocalStorage>& slot = errorTextSlot();
    // A later call on the same thread gets the block back at whatever size it has, so the caller
    // must set the size it needs.
    if (IMemoryBlock* buffer = mustCast<IMemoryBlock>(slot->getObject()))
        return buffer;
    const P<IMemoryBlock> buffer = createMemoryBlock(capacity);
    slot->setObject(buffer.get());
    // The raw pointer stays valid after the local reference ends, because the slot holds the
    // block.
    return buffer.get();
}

}

const P<IThreadLocalStorage>& errorTextSlot()
{
    // Made on first use, which the language guarantees to happen once even with several threads.
    // The one slot object serves all threads and gives each its own buffer.
    static const P<IThreadLocalStorage> slot = adopt<IThreadLocalStorage>(new CThreadLocalStorage);
    return slot;
}

void throwCastError(const std::type_info& targetType, IBase* object)
{
    throw CCastError(targetType, object);
}

String toString(const IBase* object)
{
    // The object must not be null.
    return object->toString();
}

// CException

CException::CException(const String& description, const String& title) : m_title(title), m_description(description)
{
}

// The lifetime of the result depends on the path taken. Used in place, it points into this
// exception's description; after a conversion it points into the thread's buffer, which the next
// converting call on the same thread overwrites, even one for another exception.
const char* CException::what() const noexcept
{
    try {
        // Both tests are needed: the bytes must already be in the code page, and as the caller
        // reads a C string, a terminator must follow them.
        if (m_description->hasEncoding(CCPCharEncoding::tag) && m_description->isTerminated())
            return reinterpret_cast<const char*>(m_description->getData());
        const String converted = m_description.toCodePage();
        const int32_t length = converted->byteLength();
        const ICharEncoding* codePage = codePageEncoding().get();
        // The terminator's size is asked for, not assumed to be one byte, because it depends on
        // the encoding.
        const int32_t terminatorSize = codePage->getEncodedSize(0);
        IMemoryBlock* buffer = whatBuffer(length + terminatorSize);
        // The buffer may still have the size of an earlier text. The data pointer is fetched only
        // afterwards, in case resizing moves the block.
        buffer->setSize(length + terminatorSize);
        uint8_t* bytes = buffer->getData();
        // memcpy must not be given a null pointer even for zero bytes, so an empty text skips the
        // copy.
        if (length > 0)
            std::memcpy(bytes, converted->getData(), static_cast<size_t>(length));
        // Writes the terminator behind the text: with 5 text bytes and a 1-byte terminator the
        // buffer has 6 bytes and the zero goes to index 5.
        codePage->encode(0, bytes, length + terminatorSize, length);
        return reinterpret_cast<const char*>(bytes);
    } catch (...) {
        // The method is noexcept, so an error leaving it would end the program; a failed
        // conversion or allocation yields this literal instead.
        return "error";
    }
}

String CException::getTitle() const
{
    return m_title;
}

String CException::getDescription() const
{
    return m_description;
}

// Copies exactly the class named here. A subclass needs its own override, or its clone would be
// cut down to the base part.
P<CException> CException::clone() const
{
    return adopt(new CException(*this));
}

// CError and the simple errors

CError::CError(const String& description, const String& title)
    : CException(orDefault(description, "Unspecified error"), orDefault(title, "Error"))
{
}

P<CException> CError::clone() const
{
    return adopt<CException>(new CError(*this));
}

CParseError::CParseError(const String& description) : CError(description, String("Parse error"))
{
}

P<CException> CParseError::clone() const
{
    return adopt<CException>(new CParseError(*this));
}

// A null description is replaced before it reaches CError, which would otherwise turn it into
// "Unspecified error".
CNoSuchObjectError::CNoSuchObjectError(const String& description)
    : CError(description.isNull() ? localized("korvo.CNoSuchObjectError.desc", "No such object.") : description,
             String("Error"))
{
}

P<CException> CNoSuchObjectError::clone() const
{
    return adopt<CException>(new CNoSuchObjectError(*this));
}

CInvalidVolumeIDError::CInvalidVolumeIDError(const String& volumeID)
    : CError(concat(String("Invalid volume id: "), volumeID), String("Invalid Volume ID Error"))
{
}

P<CException> CInvalidVolumeIDError::clone() const
{
    return adopt<CException>(new CInvalidVolumeIDError(*this));
}

// With the default text, an object text of "settings" gives "The object (settings) is read-only
// and cannot be changed."
CReadOnlyError::CReadOnlyError(const String& objectText)
    : CError(replacePlaceholder(localized("korvo.readOnlyErrorObjectDesc",
                                          "The object (%DESC%) is read-only and cannot be changed."),
                                "%DESC%", objectText),
             String("Error"))
{
}

P<CException> CReadOnlyError::clone() const
{
    return adopt<CException>(new CReadOnlyError(*this));
}

// Object errors

CObjectError::CObjectError(IBase* object, const String& description)
    : CError(String::emptyUTF8(), String("Object error"))
    , m_object(object)
    , m_objectType(object ? &typeid(*object) : nullptr)
{
    // Has to wait for the constructor body, because objectText() reads the two members that are
    // initialised after the base class.
    const String text = objectText(String("unknown object"));
    setDescription(description.isNull() ? text : replacePlaceholder(description, "%OBJECTDESC%", text));
}

// Prefers the object's own text, then its class name, then the default. The type is recorded only
// for a non-null object, so the second case can apply only if m_object has become empty since.
String CObjectError::objectText(const String& defaultText) const
{
    if (m_object)
        return concat(String("object: "), m_object->toString());
    if (m_objectType)
        return concat(String("object class: "), readableTypeName(*m_objectType));
    return defaultText;
}

P<CException> CObjectError::clone() const
{
    return adopt<CException>(new CObjectError(*this));
}

// Names the dynamic class of the object, or "null" without one, as in "Error casting a 'null'
// object to 'T'." for a target type that reads as T.
CCastError::CCastError(const std::type_info& targetType, IBase* object)
    : CObjectError(
        object,
        concatAll({String("Error casting a '"), object ? readableTypeName(typeid(*object)) : String("null"),
                   String("' object to '"), readableTypeName(targetType), String("'.")}))
{
    // Replaces the title "Object error", which the base constructor has set.
    setTitle(String("Cast error"));
}

P<CException> CCastError::clone() const
{
    return adopt<CException>(new CCastError(*this));
}

CInvalidArgError::CInvalidArgError(const String& argumentText, const String& methodName)
    : CObjectError(nullptr, String())
    , m_methodName(methodName)
    , m_argumentText(argumentText)
{
    // Replaces the description that the base class made without knowing the method or argument.
    // Empty texts, and not just null ones, get the "unspecified" wording.
    setDescription(concatAll({String("An invalid argument was passed to method '"),
                              methodName.isEmpty() ? String("unspecified method") : methodName, String("' of '"),
                              objectText(String::emptyUTF8()), String("': "),
                              argumentText.isEmpty() ? String("unspecified argument") : argumentText}));
}

P<CException> CInvalidArgError::clone() const
{
    return adopt<CException>(new CInvalidArgError(*this));
}

CInvalidObjectStateError::CInvalidObjectStateError(const String& stateText, IBase* object)
    : CObjectError(object, String())
    , m_stateText(stateText)
{
    // For an object whose text is X and a state text of "closed" this reads "The object is in an
    // invalid state (object: X): closed."
    setDescription(concatAll({String("The object is in an invalid state ("), objectText(String::emptyUTF8()),
                              String("): "), stateText, String(".")}));
}

P<CException> CInvalidObjectStateError::clone() const
{
    return adopt<CException>(new CInvalidObjectStateError(*this));
}

// The enumerator may be null; the brackets then stay empty: "The object is in an invalid state ():
// end of enumeration already reached."
CEndOfEnumError::CEndOfEnumError(IBase* enumerator)
    : CInvalidObjectStateError(localized("korvo.CEndOfEnumError.desc", "end of enumeration already reached"),
                               enumerator)
{
}

P<CException> CEndOfEnumError::clone() const
{
    return adopt<CException>(new CEndOfEnumError(*this));
}

CMethodNotImplementedError::CMethodNotImplementedError(const String& methodName)
    : CObjectError(nullptr, String())
    , m_methodName(methodName)
{
    // The full stop is part of the fallback wording and is appended to a given name, so the
    // sentence ends the same way in both cases.
    setDescription(
        concatAll({String("Method not implemented ("), objectText(String::emptyUTF8()), String("): "),
                   methodName.isEmpty() ? String("unspecified method.") : concat(methodName, String("."))}));
}

P<CException> CMethodNotImplementedError::clone() const
{
    return adopt<CException>(new CMethodNotImplementedError(*this));
}

// URI errors

CURIError::CURIError(const String& description, const IURI* uri)
{
    keepURI(uri);
    // A null description leaves the text alone; subclasses that pass one set their own text
    // afterwards. In a given description, %URI% becomes the native path where the address has one.
    if (description.isNotNull())
        setDescription(replacePlaceholder(description, "%URI%", uri ? nativePathOf(*uri) : String("<uri unknown>")));
}

void CURIError::keepURI(const IURI* uri)
{
    // Keeps a copy, so the error does not depend on the caller's address object, which may change
    // or go away before the error is handled.
    m_uri = uri ? uri->clone() : nullptr;
}

P<IURI> CURIError::getURI() const
{
    // Null if the error was made without an address.
    return m_uri;
}

P<CException> CURIError::clone() const
{
    return adopt<CException>(new CURIError(*this));
}

CURIFormatError::CURIFormatError(const IURI* uri) : CURIError(String(), uri)
{
    // Fills in the address's own text, unlike the base class, which would insert the native path.
    // Without an address a separate sentence is used, as this one would show empty quotes.
    setDescription(
        uri ? replacePlaceholder(localized("korvo.CURIFormatError.Desc", "The URI ('%URI%') has an invalid format."),
                                 "%URI%", uri->toString())
            : localized("korvo.CURIFormatError.GeneralDesc", "The URI has an invalid format."));
}

P<CException> CURIFormatError::clone() const
{
    return adopt<CException>(new CURIFormatError(*this));
}

CURITypeNotSupportedError::CURITypeNotSupportedError(const IURI* uri) : CURIError(String(), uri)
{
    setDescription(
        uri ? replacePlaceholder(
            localized("korvo.CURITypeNotSupportedError.Desc", "This type of URI ('%URI%') is not supported."),
            "%URI%", uri->toString())
            : localized("korvo.CURITypeNotSupportedError.GeneralDesc", "This type URI is not supported."));
}

P<CException> CURITypeNotSupportedError::clone() const
{
    return adopt<CException>(new CURITypeNotSupportedError(*this));
}

CFileError::CFileError(const String& description, const IURI* uri) : CURIError(description, uri)
{
}

P<CException> CFileError::clone() const
{
    return adopt<CException>(new CFileError(*this));
}

CFileNotFoundError::CFileNotFoundError() : CFileError(String())
{
    setDescription(localized("korvo.CFileNotFoundError.GeneralDesc", "The file was not found."));
}

CFileNotFoundError::CFileNotFoundError(const IURI& uri) : CFileError(String(), &uri)
{
    // The path comes from nativePathOf(), which falls back to the address's text, so the quotes
    // are filled even if no conversion is possible. A path of /tmp/a.txt gives "The file
    // '/tmp/a.txt' was not found."
    setDescription(replacePlaceholder(localized("korvo.CFileNotFoundError.Desc", "The file '%FILE%' was not found."),
                                      "%FILE%", nativePathOf(uri)));
}

P<CException> CFileNotFoundError::clone() const
{
    return adopt<CException>(new CFileNotFoundError(*this));
}

CFileFormatNotSupportedError::CFileFormatNotSupportedError(const IURI* uri) : CFileError(String(), uri)
{
    // A null address is allowed and selects the general sentence, so that nativePathOf() is not
    // called without one.
    setDescription(
        uri ? replacePlaceholder(
            localized("korvo.CFileFormatNotSupportedError.Desc", "The format of file '%FILE%' is not supported."),
            "%FILE%", nativePathOf(*uri))
            : localized("korvo.CFileFormatNotSupportedError.Desc.FileUnknown", "The file format is not supported."));
}

P<CException> CFileFormatNotSupportedError::clone() const
{
    return adopt<CException>(new CFileFormatNotSupportedError(*this));
}

CStreamError::CStreamError(const String& description, const IURI* uri) : CURIError(description, uri)
{
}

P<CException> CStreamError::clone() const
{
    return adopt<CException>(new CStreamError(*this));
}

CEndOfStreamError::CEndOfStreamError(const IURI* uri) : CStreamError(String(), uri)
{
    // The address is quoted as its own text, not as a native path, and the shorter sentence is
    // used when there is none.
    setDescription(uri ? concatAll({String("Unexpected end of data stream (uri: '"), uri->toString(), String("').")})
                       : String("Unexpected end of data stream."));
}

P<CException> CEndOfStreamError::clone() const
{
    return adopt<CException>(new CEndOfStreamError(*this));
}

CStreamClosedError::CStreamClosedError() : CStreamError(String("The stream has been closed."))
{
}

P<CException> CStreamClosedError::clone() const
{
    return adopt<CException>(new CStreamClosedError(*this));
}

}
