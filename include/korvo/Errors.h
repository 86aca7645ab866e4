// The error classes. Every failure is thrown by value as a CException and
// caught by reference; clone keeps an error beyond its catch block.
//
// Errors can be built at any time: while no localizer is set the English
// default texts are used, and while no system service converts addresses a
// file's native path is the address's own text.
#pragma once

#include "korvo/Object.h"
#include "korvo/P.h"
#include "korvo/String.h"
#include "korvo/URI.h"

#include <exception>
#include <typeinfo>

namespace korvo {

class CException : public std::exception, public CObject {
public:
    CException(const String& description, const String& title);

    // The description as NUL-terminated code-page text.
    const char* what() const noexcept override;
    virtual String getTitle() const;
    virtual String getDescription() const;
    virtual P<CException> clone() const;

protected:
    void setTitle(const String& title) { m_title = title; }
    void setDescription(const String& description) { m_description = description; }

private:
    String m_title;
    String m_description;
};

class CError : public CException {
public:
    // A null title becomes "Error", a null description "Unspecified error".
    explicit CError(const String& description = String(), const String& title = String());
    P<CException> clone() const override;
};

class CObjectError : public CError {
public:
    CObjectError(IBase* object, const String& description);
    P<CException> clone() const override;

    const P<IBase>& getObject() const { return m_object; }

protected:
    // "object: " + the object's text, or "object class: " + its class, or
    // the default.
    String objectText(const String& defaultText) const;

private:
    P<IBase> m_object;
    const std::type_info* m_objectType = nullptr;
};

class CCastError : public CObjectError {
public:
    CCastError(const std::type_info& targetType, IBase* object);
    P<CException> clone() const override;
};

class CInvalidArgError : public CObjectError {
public:
    CInvalidArgError(const String& argumentText, const String& methodName);
    P<CException> clone() const override;

private:
    String m_methodName;
    String m_argumentText;
};

class CInvalidObjectStateError : public CObjectError {
public:
    CInvalidObjectStateError(const String& stateText, IBase* object);
    P<CException> clone() const override;

private:
    String m_stateText;
};

class CEndOfEnumError : public CInvalidObjectStateError {
public:
    explicit CEndOfEnumError(IBase* enumerator);
    P<CException> clone() const override;
};

class CMethodNotImplementedError : public CObjectError {
public:
    explicit CMethodNotImplementedError(const String& methodName);
    P<CException> clone() const override;

private:
    String m_methodName;
};

class CParseError : public CError {
public:
    explicit CParseError(const String& description);
    P<CException> clone() const override;
};

class CNoSuchObjectError : public CError {
public:
    explicit CNoSuchObjectError(const String& description = String());
    P<CException> clone() const override;
};

class CInvalidVolumeIDError : public CError {
public:
    explicit CInvalidVolumeIDError(const String& volumeID);
    P<CException> clone() const override;
};

class CReadOnlyError : public CError {
public:
    explicit CReadOnlyError(const String& objectText);
    P<CException> clone() const override;
};

class CURIError : public CError {
public:
    // "%URI%" in the description becomes the address's native path, or
    // "<uri unknown>" without an address.
    explicit CURIError(const String& description, const IURI* uri = nullptr);
    P<CException> clone() const override;

    // A copy of the address the error was built with; null without one.
    virtual P<IURI> getURI() const;

protected:
    void keepURI(const IURI* uri);

private:
    P<IURI> m_uri;
};

class CURIFormatError : public CURIError {
public:
    explicit CURIFormatError(const IURI* uri = nullptr);
    P<CException> clone() const override;
};

class CURITypeNotSupportedError : public CURIError {
public:
    explicit CURITypeNotSupportedError(const IURI* uri = nullptr);
    P<CException> clone() const override;
};

class CFileError : public CURIError {
public:
    explicit CFileError(const String& description, const IURI* uri = nullptr);
    P<CException> clone() const override;
};

class CFileNotFoundError : public CFileError {
public:
    CFileNotFoundError();
    explicit CFileNotFoundError(const IURI& uri);
    P<CException> clone() const override;
};

class CFileFormatNotSupportedError : public CFileError {
public:
    explicit CFileFormatNotSupportedError(const IURI* uri = nullptr);
    P<CException> clone() const override;
};

class CStreamError : public CURIError {
public:
    explicit CStreamError(const String& description, const IURI* uri = nullptr);
    P<CException> clone() const override;
};

class CEndOfStreamError : public CStreamError {
public:
    explicit CEndOfStreamError(const IURI* uri = nullptr);
    P<CException> clone() const override;
};

class CStreamClosedError : public CStreamError {
public:
    CStreamClosedError();
    P<CException> clone() const override;
};

}
