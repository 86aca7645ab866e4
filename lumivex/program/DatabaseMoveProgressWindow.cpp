/*
 * Wraps a general progress window, given localized texts for the move, in the interface through
 * which the database move reports progress and asks about cancelling.
 */
#include "lumivex/program/DatabaseMoveProgressWindow.h"

#include "korvo/StringLocalizer.h"

namespace lvx {

korvo::P<IDatabaseMoveProgress> createDatabaseMoveProgressWindow(korvo::gui::IWindow* owner)
{
    // The caller receives the only reference made here; the wrapper holds the window itself.
    return korvo::adopt<IDatabaseMoveProgress>(new CDatabaseMoveProgressWindow(
        createProgressWindow(owner,
                             korvo::localize(korvo::String("lvx.changeCentralDataBaseFolder.progress.title"),
                                             korvo::String("Moving files...")),
                             korvo::localize(korvo::String("lvx.changeCentralDataBaseFolder.progress.text"),
                                             korvo::String("Moving backup files to the new destination...")),
                             false)));
}

}
