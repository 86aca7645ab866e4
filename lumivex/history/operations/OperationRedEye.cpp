#include "lumivex/history/operations/OperationRedEye.h"

#include "lumivex/history/operations/OperationElement.h"
#include "lumivex/history/operations/OperationTools.h"
#include "lumivex/image/WorkingImage.h"
#include "lumivex/util/ExceptionLog.h"
#include "lumivex/util/XmlTools.h"

#include "korvo/Errors.h"
#include "korvo/StringLocalizer.h"
#include "korvo/gui/image/RGBAImage.h"

#include <utility>
#include <wx/xml/xml.h>

namespace lvx {

using korvo::P;
using korvo::String;
using korvo::gui::IImage;

namespace {

void appendFileElement(wxXmlNode& operation, const char* name, const korvo::IURI* file)
{
    auto* element = new wxXmlNode(wxXML_ELEMENT_NODE, name);
    auto* uri = new wxXmlNode(wxXML_ELEMENT_NODE, "uri");
    uri->AddAttribute("value", file ? toWxString(file->getFileName()) : wxString());
    element->AddChild(uri);
    operation.AddChild(element);
}

String readFileName(wxXmlNode& operation, const char* name)
{
    wxXmlNode* element = findXmlChild(&operation, name);
    wxXmlNode* uri = element ? findXmlChild(element, "uri") : nullptr;
    return uri ? fromWxString(uri->GetAttribute("value", "")) : String::emptyUTF8();
}

// The named file in the folder; the folder itself for a name that is empty
// or not a bare file name.
P<korvo::IURI> fileInFolder(const korvo::IURI* folder, const String& name)
{
    if (!folder)
        return nullptr;
    if (!isBareFileName(name))
        return folder->clone();
    return korvo::createRelativeURI(*korvo::makeURI(name), *folder);
}

}

bool isBareFileName(const String& name)
{
    if (name.isEmpty() || name == String(".") || name == String(".."))
        return false;
    const korvo::SStringPosition start = korvo::SStringPosition::START;
    return name.findCharFromPosition('/', start).isEnd() && name.findCharFromPosition('\\', start).isEnd();
}

COperationRedEye::COperationRedEye(P<korvo::IURI> redoFile, P<korvo::IURI> undoFile)
    : m_redoFile(std::move(redoFile))
    , m_undoFile(std::move(undoFile))
{
}

String COperationRedEye::getUndoDescription()
{
    return korvo::localize(String("lvx.RedEyeToolText"), String("Correct Red Eyes"));
}

String COperationRedEye::getRedoDescription()
{
    return getUndoDescription();
}

P<IImage> COperationRedEye::apply(IImage& picture)
{
    return applyStream(picture, m_redoFile.get(), "COperationRedEye::redoAll");
}

P<IImage> COperationRedEye::revert(IImage& picture)
{
    return applyStream(picture, m_undoFile.get(), "COperationRedEye::undoAll");
}

P<IImage> COperationRedEye::applyStream(IImage& picture, korvo::IURI* file, const char* label)
{
    try {
        if (!file || file->isFolder() || !file->hasFileName())
            throw korvo::CError(String("The red-eye data file is missing."));
        return operationRedEyeRemover().handleUndoRedo(&picture, file);
    } catch (const korvo::CException& error) {
        logException(error, String(label));
    }
    return korvo::gui::newRGBAImageFrom(picture, *CWorkingImage::getInstance()->getPixelFormat());
}

void COperationRedEye::writeXML(wxXmlNode& parent)
{
    wxXmlNode* element = appendOperationElement(parent, "redeye");
    appendFileElement(*element, "redo", m_redoFile.get());
    appendFileElement(*element, "undo", m_undoFile.get());
}

void COperationRedEye::readXML(const korvo::IURI* folder, wxXmlNode& element)
{
    const String redoName = readFileName(element, "redo");
    const String undoName = readFileName(element, "undo");
    for (const String* name : {&redoName, &undoName}) {
        if (!name->isEmpty() && !isBareFileName(*name))
            logException(
                korvo::CError(concatLatin1(prependLatin1("Refusing the red-eye data file name '", *name), "'.")),
                String("COperationRedEye::readXML"));
    }
    m_redoFile = fileInFolder(folder, redoName);
    m_undoFile = fileInFolder(folder, undoName);
}

}
