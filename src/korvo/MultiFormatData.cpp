/*
 * Holds one piece of data in several formats, each an object stored under a format name, together
 * with a content type given at construction. setData fills a map for lookup and a separate array
 * of names that getFormats enumerates, and the two have to stay in step. The functions at the end
 * build filled containers for one URI text or for several.
 */
#include "korvo/MultiFormatData.h"

#include "korvo/Errors.h"

namespace korvo {

namespace {

P<IBase> stringObject(const String& text)
{
    return P<IBase>(text.get());
}

}

CMultiFormatData::CMultiFormatData(const String& contentType)
    : m_contentType(contentType)
    , m_formatNames(newConstArrayObject())
{
}

void CMultiFormatData::setData(const String& format, P<IBase> object)
{
    if (format.isEmpty())
        throw CInvalidArgError(String("empty format name"), String("CMultiFormatData::setData"));
    if (!object)
        throw CInvalidArgError(String("null object"), String("CMultiFormatData::setData"));
    // The name is added only while the map does not know the format yet, so this test must come
    // before put. Storing a format again replaces its object and leaves its single name in the old
    // position.
    if (!m_values.findNode(format))
        m_formatNames->add(PC<IBase>(format.get()));
    m_values.put(format, object);
}

String CMultiFormatData::getContentType() const
{
    return m_contentType;
}

bool CMultiFormatData::hasFormat(const String& format) const
{
    return m_values.findNode(format) != nullptr;
}

P<IConstEnum> CMultiFormatData::getFormats() const
{
    return m_formatNames->getConstEnum();
}

P<IBase> CMultiFormatData::getData(const String& format)
{
    const auto* node = m_values.findNode(format);
    return node ? node->value : nullptr;
}

PC<IBase> CMultiFormatData::getData(const String& format) const
{
    const auto* node = m_values.findNode(format);
    return node ? PC<IBase>(node->value) : nullptr;
}

P<CMultiFormatData> createURIData(const String& uriText)
{
    P<CMultiFormatData> data = adopt(new CMultiFormatData(String(CMultiFormatData::uriContentType)));
    data->setData(String(CMultiFormatData::stringFormat), stringObject(uriText));
    return data;
}

P<CMultiFormatData> createMultipleURIsData(const TSimpleArray<String>& uriTexts)
{
    P<CMultiFormatData> data = adopt(new CMultiFormatData(String(CMultiFormatData::multipleURIsContentType)));
    P<CConstArray> texts = newConstArrayObject();
    for (int32_t i = 0; i < uriTexts.m_nSize; ++i)
        texts->add(PC<IBase>(uriTexts.getAt(i).get()));
    data->setData(String(CMultiFormatData::stringEnumFormat), P<IBase>(texts->getConstEnum()));
    // Exactly one URI is also offered as plain text; with 0 or 2 texts only the enumeration is
    // present.
    if (uriTexts.m_nSize == 1)
        data->setData(String(CMultiFormatData::stringFormat), stringObject(uriTexts.getAt(0)));
    return data;
}

}
