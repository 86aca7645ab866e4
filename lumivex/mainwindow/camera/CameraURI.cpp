/*
 * Builds and takes apart the addresses of cameras. makeCameraURI escapes the volume id and the
 * file URI into two path segments; parseCameraURI splits them at the slash between and decodes
 * both. cameraVolumeIDOf and getCameraFolderURI are a similar pair for volume ids, one adding the
 * prefix and the other stripping it.
 */
#include "lumivex/mainwindow/camera/CameraURI.h"

#include "korvo/CURI.h"
#include "korvo/Errors.h"

namespace lvx {

namespace {

// The percent sign must be replaced first, or the "%" of each new "%2f" would be escaped again:
// "a%/b" becomes "a%25%2fb".
korvo::String escapeSegment(const korvo::String& text)
{
    return text.replaceLatin1("%", "%25").replaceLatin1("/", "%2f");
}

}

bool isCameraVolumeID(const korvo::String& volumeID)
{
    return volumeID.isNotNull() && volumeID.regionMatchesLatin1(cameraVolumeIDPrefix, korvo::SStringPosition());
}

SCameraURIParts parseCameraURI(const korvo::IURI* uri)
{
    if (!uri || !uri->hasScheme(korvo::String(cameraScheme)))
        throw korvo::CURITypeNotSupportedError(uri);
    const korvo::String path = uri->getPath();
    // The search begins past the leading slash and so finds the one that ends the volume id;
    // slashes inside the id are escaped.
    const int32_t separator = path.isNull() ? -1 : path->findChar('/', 1).m_nIndex;
    if (separator < 1)
        throw korvo::CURIFormatError(uri);
    SCameraURIParts parts;
    parts.volumeID = korvo::uriDecode(path.substring(1, separator));
    if (separator + 1 < path.length())
        parts.fileURI = korvo::createURI(korvo::uriDecode(path.substring(separator + 1, path.length())));
    return parts;
}

korvo::P<korvo::IURI> getCameraFolderURI(const korvo::String& volumeID)
{
    if (!isCameraVolumeID(volumeID))
        throw korvo::CInvalidVolumeIDError(volumeID);
    // For "digicam:file:/x/DCIM" the prefix length is 8, which leaves "file:/x/DCIM".
    const auto prefixLength = static_cast<int32_t>(std::char_traits<char>::length(cameraVolumeIDPrefix));
    return korvo::createURI(volumeID.substring(prefixLength, volumeID.length()));
}

korvo::P<korvo::IURI> makeCameraURI(const korvo::String& volumeID, const korvo::IURI* fileURI)
{
    korvo::String path("/");
    path.append(escapeSegment(volumeID));
    path.appendLatin1("/");
    if (fileURI)
        path.append(escapeSegment(fileURI->toString()));
    return korvo::adopt<korvo::IURI>(new korvo::CURI(korvo::String(cameraScheme), path, korvo::String(),
                                                     korvo::String(), korvo::String(), korvo::String(),
                                                     korvo::String()));
}

korvo::P<korvo::IFileSystemManager> requireFileSystemManager()
{
    korvo::P<korvo::IFileSystemManager> manager = korvo::IFileSystemManager::global;
    if (!manager)
        throw korvo::CError(korvo::String("No file-system manager is set."));
    return manager;
}

korvo::String cameraVolumeIDOf(const korvo::IURI* cameraFolderURI)
{
    korvo::String id(cameraVolumeIDPrefix);
    id.append(cameraFolderURI->toString());
    return id;
}

}
