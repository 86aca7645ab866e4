// Small helpers shared by the main window's source files.
#pragma once

#include "lumivex/shell/App.h"
#include "lumivex/shell/FeatureSwitches.h"
#include "lumivex/shell/Latin1Text.h"
#include "lumivex/util/FileNameText.h"

#include "korvo/Cast.h"
#include "korvo/Errors.h"
#include "korvo/String.h"
#include "korvo/StringLocalizer.h"
#include "korvo/URI.h"
#include "korvo/gui/layout/LayoutGroup.h"
#include "korvo/gui/window/Window.h"

namespace lvx::mainwindow {

using lvx::latin1;

inline korvo::String localized(const char* key, const char* defaultText)
{
    return korvo::localize(latin1(key), latin1(defaultText));
}

// A picture's file name as the user reads it (FileNameText.h).
inline korvo::String shownFileName(const korvo::IURI& file)
{
    return readableFileName(file.getFileName());
}

// The picture's untouched file is not in the backup database, so going
// back to it cannot be saved.
inline korvo::String originalLostText(const korvo::IURI& file)
{
    return localized("lvx.undoOptimizeAll.noBackup.text",
                     "The original of the file '%FILE%' is not in the backup database, so it cannot be restored.")
        .replace(latin1("%FILE%"), shownFileName(file));
}

inline bool featureOn(uint32_t feature)
{
    return IApp::global->isFeatureEnabled(feature);
}

// The element of the window tree, searched through the whole tree, as T;
// null when it is absent; CCastError when it is of another kind.
template <class T>
korvo::P<T> findElement(korvo::gui::IWindow& frame, const char* id)
{
    const korvo::P<korvo::gui::IWindow> found = frame.findChildByID(latin1(id), true);
    if (!found)
        return nullptr;
    return korvo::P<T>(korvo::mustCast<T>(found.get()));
}

// The same among the frame's layout items (groups need not be windows).
template <class T>
korvo::P<T> findLayoutElement(korvo::gui::IWindow& frame, const char* id)
{
    const korvo::P<korvo::gui::ILayoutItem> found = frame.findItemByID(latin1(id), true);
    if (!found)
        return nullptr;
    return korvo::P<T>(korvo::mustCast<T>(found.get()));
}

}
