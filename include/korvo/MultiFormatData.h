// The data of a drag or clipboard transfer: one content type (what the data
// is, for example "uri" or "multipleURIs") and named formats under it (how
// it is represented, for example "string" or "stringEnum"), each holding one
// framework object.
//
// The vocabulary the platform translates for other programs:
//
//   content type     format        object
//   "uri"            "string"      an IString holding one URI text
//   "multipleURIs"   "stringEnum"  an IConstEnum of IStrings, one URI each
//   "multipleURIs"   "string"      an IString holding one URI text
//
// Any other content type and format only travels within the process.
//
// CMultiFormatData is the plain holder a drag source or copy command fills;
// it holds one reference to each object and takes no locks.
#pragma once

#include "korvo/ConstArray.h"
#include "korvo/Enumerations.h"
#include "korvo/Object.h"
#include "korvo/P.h"
#include "korvo/SimpleArray.h"
#include "korvo/SimpleHashTable.h"
#include "korvo/String.h"

namespace korvo {

class IMultiFormatData : public virtual IBase {
public:
    virtual String getContentType() const = 0;
    virtual bool hasFormat(const String& format) const = 0;
    // The format names (IStrings) in the order they were added.
    virtual P<IConstEnum> getFormats() const = 0;
    // The object held under the format; null when absent.
    virtual P<IBase> getData(const String& format) = 0;
    virtual PC<IBase> getData(const String& format) const = 0;
};

class CMultiFormatData : public CObject, public IMultiFormatData {
public:
    static constexpr const char* uriContentType = "uri";
    static constexpr const char* multipleURIsContentType = "multipleURIs";
    static constexpr const char* stringFormat = "string";
    static constexpr const char* stringEnumFormat = "stringEnum";

    explicit CMultiFormatData(const String& contentType);
    CMultiFormatData(const CMultiFormatData&) = delete;
    CMultiFormatData& operator=(const CMultiFormatData&) = delete;

    // Holds the object under the format. A format set again keeps its place
    // and gets the new object. An empty format name or a null object throws
    // CInvalidArgError.
    void setData(const String& format, P<IBase> object);

    String getContentType() const override;
    bool hasFormat(const String& format) const override;
    P<IConstEnum> getFormats() const override;
    P<IBase> getData(const String& format) override;
    PC<IBase> getData(const String& format) const override;

private:
    String m_contentType;
    TSimpleHashTable<String, P<IBase>> m_values{0.8, 2.0};
    P<CConstArray> m_formatNames;
};

// Content type "uri", format "string" holding the URI text.
P<CMultiFormatData> createURIData(const String& uriText);
// Content type "multipleURIs", format "stringEnum" over the URI texts, plus
// "string" when there is exactly one.
P<CMultiFormatData> createMultipleURIsData(const TSimpleArray<String>& uriTexts);

}
