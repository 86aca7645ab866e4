/*
 * Creates and deletes the file pair of one correction, redo before undo in both directions, going
 * through the system service that is fetched anew for each call.
 */
#include "lumivex/mainwindow/toolpanels/RedEyeDataFiles.h"

#include "korvo/String.h"
#include "korvo/System.h"

namespace lvx {

namespace {

korvo::P<korvo::IURI> createRecordedFile(korvo::ISystem& system, const korvo::IURI& folder, const char* suffix,
                                         IImageHistoryDataBase& database)
{
    korvo::P<korvo::IURI> file = system.createUniqueFile(&folder, korvo::String("redeye"), korvo::String(suffix));
    // Recording directly after creation means that an error while making the undo file leaves the
    // redo file already known to the database.
    database.addCreatedFile(file.get());
    return file;
}

}

SRedEyeDataFiles createRedEyeDataFiles(CImageHistory& history, IImageHistoryDataBase& database)
{
    const korvo::P<korvo::ISystem> system = korvo::requireSystem();
    const korvo::P<korvo::IURI> folder = history.getBackupFolder();
    SRedEyeDataFiles files;
    files.redo = createRecordedFile(*system, *folder, ".redo", database);
    files.undo = createRecordedFile(*system, *folder, ".undo", database);
    return files;
}

void deleteRedEyeDataFiles(const SRedEyeDataFiles& files)
{
    const korvo::P<korvo::ISystem> system = korvo::requireSystem();
    for (const korvo::P<korvo::IURI>& file : {files.redo, files.undo}) {
        // A null member is skipped, so a partly filled pair is accepted.
        if (file)
            system->deleteFile(file.get());
    }
}

}
