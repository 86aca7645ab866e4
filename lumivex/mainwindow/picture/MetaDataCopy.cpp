/*
 * Copies a picture's metadata into another file and adjusts it to the turn of the pixels.
 * copyMetaDataIfSupported is the guarded entry: it passes over formats without metadata and turns
 * exceptions into a log line and false. copyMetaData does the work and lets exceptions through.
 */
#include "lumivex/mainwindow/picture/MetaDataCopy.h"

#include "lumivex/image/formats/TurnedMetaData.h"

#include "korvo/Log.h"
#include "korvo/windows/WideText.h"

#include <FreeImage.h>
// Exiv2 0.27 hands its pictures over in std::auto_ptr.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#include <exiv2/exiv2.hpp>

namespace lvx {

using korvo::String;

namespace {

// Null when Exiv2 does not take the file as a valid picture.
Exiv2::Image::AutoPtr openValidPicture(const std::string& path)
{
    Exiv2::Image::AutoPtr picture = Exiv2::ImageFactory::open(path, false);
    if (picture.get() && !picture->good())
        picture.reset();
    return picture;
}

}

void copyMetaData(const std::string& targetPath, const std::string& sourcePath, int32_t turn)
{
    // Exiv2's XMP toolkit has to be set up before XMP data is parsed; repeated calls do no harm.
    Exiv2::XmpParser::initialize();
    const Exiv2::Image::AutoPtr source = openValidPicture(sourcePath);
    if (!source.get())
        return;
    source->readMetadata();
    const Exiv2::Image::AutoPtr target = openValidPicture(targetPath);
    if (!target.get())
        return;
    // This and the turn change only the metadata in memory; writeMetadata puts it into the file,
    // so the turn must come before it.
    target->setMetadata(*source);
    turnMetaData(*target, turn);
    target->writeMetadata();
}

bool carriesMetaData(int32_t format)
{
    return format == FIF_JPEG || format == FIF_TIFF || format == FIF_PNG;
}

bool copyMetaDataIfSupported(int32_t format, const std::string& targetPath, const std::string& sourcePath,
                             int32_t turn, const String& targetName)
{
    // Nothing to copy counts as success, not as a failed copy.
    if (!carriesMetaData(format))
        return true;
    try {
        copyMetaData(targetPath, sourcePath, turn);
        return true;
    } catch (const std::exception& error) {
        String text = concat(String("Error copying meta data from '"), korvo::win32::stringOfUtf8(sourcePath));
        text = concat(concat(concatLatin1(text, "' to '"), targetName), String("': "));
        // Without a log manager the failure is still reported through the return value.
        if (const korvo::P<korvo::ILogManager> log = korvo::ILogManager::global)
            log->error(String("Exiv2"), concat(text, korvo::win32::stringOfUtf8(error.what())));
        return false;
    }
}

}

#pragma GCC diagnostic pop
