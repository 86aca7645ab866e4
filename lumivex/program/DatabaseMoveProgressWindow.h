// The progress window shown while the backup database moves: the maker the
// application object names for the moves (DatabaseMoveProgress.h).
#pragma once

#include "lumivex/history/backup/DatabaseMoveProgress.h"
#include "lumivex/shell/dialogs/ProgressWindow.h"

#include "korvo/Object.h"
#include "korvo/P.h"

#include <utility>

namespace lvx {

class CDatabaseMoveProgressWindow : public korvo::CObject, public IDatabaseMoveProgress {
public:
    explicit CDatabaseMoveProgressWindow(korvo::P<CProgressWindow> window) : m_window(std::move(window)) {}

    void setVisible(bool show) override { m_window->setVisible(show); }
    void setProgress(double fraction) override { m_window->setProgress(fraction); }
    bool isCancelled() const override { return m_window->isCancelled(); }

    CProgressWindow& getWindow() const { return *m_window; }

private:
    korvo::P<CProgressWindow> m_window;
};

// A progress window over the owner (may be null) titled for the move.
korvo::P<IDatabaseMoveProgress> createDatabaseMoveProgressWindow(korvo::gui::IWindow* owner);

}
