// What a move of the backup database shows while it copies the files: a
// progress shown over the owner, moved on after each file, that tells when
// the user asked to cancel. The application object names the maker while
// it lives (the progress window); without one, as in a tool or a
// benchmark, a move shows none. GUI thread only.
#pragma once

#include "korvo/IBase.h"
#include "korvo/P.h"

#include <functional>

namespace korvo::gui {
class IWindow;
}

namespace lvx {

class IDatabaseMoveProgress : public virtual korvo::IBase {
public:
    virtual void setVisible(bool show) = 0;
    // From 0 to 1.
    virtual void setProgress(double fraction) = 0;
    virtual bool isCancelled() const = 0;
};

using DatabaseMoveProgressMaker = std::function<korvo::P<IDatabaseMoveProgress>(korvo::gui::IWindow* owner)>;

// Names the maker of the moves to come; an empty one takes it back.
void setDatabaseMoveProgressMaker(DatabaseMoveProgressMaker maker);
// A new progress over the owner (may be null); null without a maker.
korvo::P<IDatabaseMoveProgress> makeDatabaseMoveProgress(korvo::gui::IWindow* owner);

}
