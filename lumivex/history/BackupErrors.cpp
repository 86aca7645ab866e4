/*
 * Builds each error from a localized text, looked up by its key with the English words passed
 * alongside, and attaches the picture's URI.
 */
#include "lumivex/history/BackupErrors.h"

#include "korvo/StringLocalizer.h"

namespace lvx {

using korvo::String;

korvo::CFileError backupMissingError(const korvo::IURI& picture)
{
    // The text goes on with %URI% still in it and the picture beside it, not filled in here.
    return korvo::CFileError(
        korvo::localize(String("lvx.untouchedPicture.backupMissing"),
                        String("The untouched picture cannot be read again: the backup of '%URI%' is missing "
                               "from the backup database.")),
        &picture);
}

korvo::CFileError backupUnreadableError(const korvo::IURI& picture)
{
    return korvo::CFileError(
        korvo::localize(String("lvx.untouchedPicture.backupUnreadable"),
                        String("The untouched picture cannot be read again: the backup of '%URI%' in the backup "
                               "database does not read as a picture.")),
        &picture);
}

}
