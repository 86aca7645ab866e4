#include "lumivex/history/ImageHistory.h"

#include "lumivex/image/FileReplacement.h"
#include "lumivex/util/ExceptionLog.h"
#include "lumivex/util/NativePath.h"
#include "lumivex/util/XmlTools.h"

#include "korvo/Errors.h"
#include "korvo/System.h"

#include <optional>

#include <wx/mstream.h>
#include <wx/xml/xml.h>

namespace lvx {

using korvo::P;
using korvo::String;

namespace {

// The path with ".xml" at its end replaced by ".ini", or nothing.
String iniPathOf(const String& xmlPath)
{
    const int32_t length = xmlPath.length();
    if (length < 4 || !xmlPath.substring(length - 4, length).toLowerCase().equals(String(".xml")))
        return String();
    return concatLatin1(xmlPath.substring(0, length - 4), ".ini");
}

constexpr const char* savedSizeAttribute = "savedsize";
constexpr const char* savedHashAttribute = "savedhash";

// The fingerprint of the saved picture file kept on the element; nothing
// when the element has none (a file of an older version) or one that does
// not read as a size in decimal and a hash in 16 hexadecimal digits.
std::optional<SFileFingerprint> savedFingerprintOf(const wxXmlNode& image)
{
    const wxString sizeText = image.GetAttribute(savedSizeAttribute, "");
    const wxString hashText = image.GetAttribute(savedHashAttribute, "");
    const auto allOf = [](const wxString& text, const char* digits) {
        return !text.empty() && text.find_first_not_of(digits) == wxString::npos;
    };
    wxLongLong_t size = 0;
    wxULongLong_t hash = 0;
    if (!allOf(sizeText, "0123456789") || !sizeText.ToLongLong(&size) || hashText.length() != 16
        || !allOf(hashText, "0123456789abcdefABCDEF") || !hashText.ToULongLong(&hash, 16))
        return std::nullopt;
    return SFileFingerprint{static_cast<int64_t>(size), static_cast<uint64_t>(hash)};
}

void addSavedFingerprint(wxXmlNode& image, const SFileFingerprint& fingerprint)
{
    image.AddAttribute(savedSizeAttribute, wxString::Format("%lld", static_cast<long long>(fingerprint.size)));
    image.AddAttribute(savedHashAttribute,
                       wxString::Format("%016llx", static_cast<unsigned long long>(fingerprint.hash)));
}

}

void CImageHistory::readXMLFile(const korvo::IURI& file)
{
    const std::unique_ptr<wxXmlDocument> document = loadXmlDocument(korvo::uriToNativePath(&file, false));
    wxXmlNode* root = document->GetRoot();
    if (!root || root->GetName() != "lvxhistoryfile")
        return;
    wxXmlNode* images = findXmlChild(root, "images");
    if (!images)
        return;
    const wxString fileName = toWxString(m_imageURI->getFileName());
    for (wxXmlNode* image = images->GetChildren(); image; image = image->GetNext()) {
        if (image->GetType() == wxXML_ELEMENT_NODE && image->GetAttribute("filename", "") == fileName) {
            m_savedFileFingerprint = savedFingerprintOf(*image);
            // The edits of the file as it was before are not to be replayed
            // onto what another program made of it.
            m_fileReplaced = pictureFileDiffersFromSaved();
            if (m_fileReplaced)
                return;
            const P<korvo::IURI> folder = getBackupFolder();
            readXML(folder.get(), *image);
            return;
        }
    }
}

void CImageHistory::readXML(const korvo::IURI* folder, wxXmlNode& imageElement)
{
    readXMLValues(imageElement);
    wxXmlNode* history = findXmlChild(&imageElement, "operationhistory");
    if (wxXmlNode* list = findXmlChild(history, "operation"))
        COperationHistory::readXML(folder, *list);
}

void CImageHistory::writeXML(wxXmlNode& imageElement)
{
    if (m_savedFileFingerprint)
        addSavedFingerprint(imageElement, *m_savedFileFingerprint);
    writeXMLValues(imageElement);
    auto* history = new wxXmlNode(wxXML_ELEMENT_NODE, "operationhistory");
    imageElement.AddChild(history);
    COperationHistory::writeXML(*history);
}

std::string CImageHistory::historyDocument()
{
    auto* root = new wxXmlNode(wxXML_ELEMENT_NODE, "lvxhistoryfile");
    root->AddAttribute("version", "1");
    auto* images = new wxXmlNode(wxXML_ELEMENT_NODE, "images");
    root->AddChild(images);
    auto* image = new wxXmlNode(wxXML_ELEMENT_NODE, "image");
    image->AddAttribute("filename", toWxString(m_imageURI->getFileName()));
    images->AddChild(image);
    writeXML(*image);

    wxXmlDocument document;
    document.SetRoot(root);
    document.SetFileEncoding("utf-8");
    wxMemoryOutputStream stream;
    if (!document.Save(stream, 1))
        throw korvo::CError(String("The history could not be written as XML."));
    std::string bytes(stream.GetSize(), '\0');
    stream.CopyTo(bytes.data(), bytes.size());
    return bytes;
}

void CImageHistory::writeHistoryFile()
{
    const P<korvo::IURI> previous = m_database->getHistoryFile(m_imageURI.get());
    const P<korvo::IURI> location = m_database->createHistoryFile(m_imageURI.get());
    if (!location)
        throw korvo::CFileError(String("The backup database keeps no history file for '%URI%'."), m_imageURI.get());
    // Writing the elements marks the operation in force as saved; that
    // holds only once the file is in place.
    const int32_t savedBefore = savedOperationId;
    // Read once after the picture was written: what a later opening checks
    // the file against.
    m_savedFileFingerprint = fileFingerprintOf(*m_imageURI);
    try {
        const std::string bytes = historyDocument();
        CFileReplacement replacement(utf8PathOf(korvo::uriToNativePath(location.get(), false)));
        if (!replacement.begin() || !replacement.write(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size())
            || !replacement.commit())
            throw korvo::CFileError(String("The history file '%URI%' could not be written."), location.get());
    } catch (...) {
        savedOperationId = savedBefore;
        throw;
    }
    m_historyFile = location;
    removeOlderIniFile(previous, *location);
}

void CImageHistory::removeOlderIniFile(const P<korvo::IURI>& previous, const korvo::IURI& written)
{
    if (!previous)
        return;
    const String iniPath = iniPathOf(korvo::uriToNativePath(&written, false));
    if (iniPath.isNull() || !korvo::uriToNativePath(previous.get(), false).equals(iniPath))
        return;
    try {
        korvo::requireSystem()->deleteFile(previous.get());
    } catch (const korvo::CException& error) {
        logException(error, String("removing the older history file"));
    }
}

}
