/*
 * Saves a picture through the picture tools, handing them a finishing step that copies the source
 * file's metadata.
 */
#include "lumivex/mainwindow/picture/PictureFileWriter.h"

#include "lumivex/mainwindow/picture/MetaDataCopy.h"
#include "lumivex/util/NativePath.h"

#include "korvo/System.h"

namespace lvx {

using korvo::String;

void writePictureFile(IImageTools& tools, korvo::gui::IImage& picture, const korvo::IURI& target, int32_t format,
                      const korvo::IURI* metaDataSource, int32_t turn)
{
    // Stays empty when there is no metadata source.
    PictureFileFinish copyMetaData;
    if (metaDataSource) {
        const String targetName = korvo::uriToNativePath(&target, false);
        const std::string sourcePath = utf8PathOf(korvo::uriToNativePath(metaDataSource, false));
        // Captured by value: the strings are locals of this block and are gone when saveImageWith
        // receives the function.
        copyMetaData = [format, targetName, sourcePath, turn](const std::string& temporaryPath) {
            return copyMetaDataIfSupported(format, temporaryPath, sourcePath, turn, targetName);
        };
    }
    tools.saveImageWith(picture, target, format, metaDataSource ? metaDataSource : &target, copyMetaData);
}

}
