#include "lumivex/mainwindow/picture/PictureFileWriter.h"

#include "lumivex/image/FileReplacement.h"
#include "lumivex/image/ReadOnlyMark.h"
#include "lumivex/image/SaveError.h"
#include "lumivex/mainwindow/picture/MetaDataCopy.h"
#include "lumivex/util/FileNameText.h"
#include "lumivex/util/NativePath.h"

#include "korvo/System.h"

namespace lvx {

using korvo::String;

namespace {

korvo::P<korvo::IURI> uriOfUtf8Path(const std::string& path)
{
    return korvo::nativePathToURI(stringOfFileName(path));
}

}

void writePictureFile(IImageTools& tools, korvo::gui::IImage& picture, const korvo::IURI& target, int32_t format,
                      const korvo::IURI* metaDataSource)
{
    const String targetName = korvo::uriToNativePath(&target, false);
    const std::string targetPath = utf8PathOf(targetName);
    if (targetPath.empty() || !clearReadOnlyMark(targetPath))
        throwSaveError();
    CFileReplacement replacement(targetPath);
    if (!replacement.begin())
        throwSaveError(replacement);
    tools.saveImage(picture, *uriOfUtf8Path(replacement.temporaryPath()), format,
                    metaDataSource ? metaDataSource : &target);
    if (metaDataSource) {
        const std::string sourcePath = utf8PathOf(korvo::uriToNativePath(metaDataSource, false));
        copyMetaDataIfSupported(format, replacement.temporaryPath(), sourcePath, targetName);
    }
    if (!replacement.commit())
        throwSaveError();
}

}
