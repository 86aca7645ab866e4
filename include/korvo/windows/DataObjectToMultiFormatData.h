// CDataObjectToMultiFormatData: an OLE data object (a drop or the clipboard)
// read once, when this object is made, into framework data.
//
// What is read:
// - "UniformResourceLocatorW": content type "uri", format "string" (the text
//   up to its first NUL);
// - CF_HDROP: content type "multipleURIs", format "stringEnum" over the URI
//   texts of the paths, plus "string" when there is exactly one; paths that
//   make no URI are left out;
// - the object-pointer formats written by this process (see
//   CMultiFormatDataToDataObject): the object still offered under the token.
// The first content type accepted wins; data of another content type is
// ignored, and so is a second value for a format.
//
// Holds one OLE reference to the source until it is destroyed but never
// reads it again. Meant for the GUI thread; not locked.
#pragma once

#include "korvo/ConstArray.h"
#include "korvo/MultiFormatData.h"
#include "korvo/Object.h"
#include "korvo/P.h"
#include "korvo/SimpleHashTable.h"
#include "korvo/String.h"
#include "winapi/ole32.h"

#include <vector>

namespace korvo::win32 {

class CDataObjectToMultiFormatData : public CObject, public IMultiFormatData {
public:
    // AddRefs the source and reads it; a null source, or one that cannot list
    // its formats, gives empty data. Errors of the system service's process
    // id pass out.
    explicit CDataObjectToMultiFormatData(IDataObject* source);
    ~CDataObjectToMultiFormatData() override;
    CDataObjectToMultiFormatData(const CDataObjectToMultiFormatData&) = delete;
    CDataObjectToMultiFormatData& operator=(const CDataObjectToMultiFormatData&) = delete;

    // The empty string when nothing was accepted.
    String getContentType() const override;
    bool hasFormat(const String& format) const override;
    P<IConstEnum> getFormats() const override;
    P<IBase> getData(const String& format) override;
    PC<IBase> getData(const String& format) const override;

private:
    void readSource();
    void readFormat(const FORMATETC& format, UINT urlFormat);
    void readFileList(const std::vector<BYTE>& bytes);
    void readObjectPointer(const String& name, const std::vector<BYTE>& bytes);
    void addData(const String& format, const String& contentType, P<IBase> object);

    String contentType;
    TSimpleHashTable<String, P<IBase>> values{0.8, 2.0};
    P<CConstArray> formatNames;
    IDataObject* source;
};

}
