/*
 * Holds one maker for the whole process in a function-local static, built on first use; with an
 * empty maker makeDatabaseMoveProgress returns null, so callers must allow for having no progress.
 */
#include "lumivex/history/backup/DatabaseMoveProgress.h"

#include <utility>

namespace lvx {

namespace {

DatabaseMoveProgressMaker& databaseMoveProgressMaker()
{
    static DatabaseMoveProgressMaker maker;
    return maker;
}

}

void setDatabaseMoveProgressMaker(DatabaseMoveProgressMaker maker)
{
    databaseMoveProgressMaker() = std::move(maker);
}

korvo::P<IDatabaseMoveProgress> makeDatabaseMoveProgress(korvo::gui::IWindow* owner)
{
    const DatabaseMoveProgressMaker& maker = databaseMoveProgressMaker();
    return maker ? maker(owner) : nullptr;
}

}
