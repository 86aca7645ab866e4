// The windows the main window makes itself join the frame's focus sequence
// where the layout shows them, so that Tab reaches them among the skin's
// controls.
#include "lumivex/mainwindow/MainWindow.h"

#include "lumivex/mainwindow/MainWindowSupport.h"

#include "korvo/Cast.h"
#include "korvo/Enumerations.h"
#include "korvo/gui/window/CCycleWindowSequence.h"

namespace lvx {

using mainwindow::latin1;

// The folder tree comes before the places list, the thumbnails after it,
// then the picture view, before the controls that follow the places list
// (the buttons under the picture).
void CMainWindow::joinFocusSequence()
{
    const korvo::P<korvo::gui::IWindowSequence> frameSequence = m_frame->getWindowSequence();
    auto* sequence = korvo::cast<korvo::gui::CCycleWindowSequence>(frameSequence.get());
    if (!sequence)
        return;
    const korvo::P<korvo::gui::IWindow> places = m_frame->findChildByID(latin1("placesList"), true);
    const bool placesListed = places && sequence->contains(places.get());
    const korvo::P<korvo::gui::IWindow> afterPlaces = placesListed ? sequence->getNext(places.get()) : nullptr;
    const auto join = [sequence](korvo::gui::IWindow* window, const korvo::gui::IWindow* before) {
        sequence->insertWindow(window, before);
        window->setWindowSequence(sequence);
    };
    if (const korvo::P<korvo::gui::IWindow> treeParent = m_frame->findChildByID(latin1("folderTreeParent"), true)) {
        for (const korvo::P<korvo::IEnum> children = treeParent->enumChildren(); children->hasMoreElements();)
            join(korvo::nextAs<korvo::gui::IWindow>(children).get(), placesListed ? places.get() : nullptr);
    }
    // A sequence of the places list alone wraps to it: the canvases follow
    // it at the end.
    const korvo::gui::IWindow* before = afterPlaces.get() == places.get() ? nullptr : afterPlaces.get();
    if (m_fileList)
        join(m_fileList->getInnerWindow().get(), before);
    if (m_pictureView)
        join(&m_pictureView->getInnerWindow(), before);
}

}
