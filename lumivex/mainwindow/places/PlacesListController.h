// The places list of the main window: the personal pictures folder, then
// every attached camera, then the other volumes, in the "placesList" cell
// view (column 0 the icon, column 1 the text, row object the place's URI).
//
// The list shows the pictures folder at once; the volumes are searched on a
// worker thread (CPlacesVolumeWorker), whose finished passes come back as a
// posted CInitListAction. The main window owns the controller, tells it the
// folder it shows (the matching place is selected) and asks for refreshes
// (initList without volumes). When the user selects a place, the place
// callbacks are called newest first, with the place's korvo::IURI as the
// sender. Selections the controller makes itself call nothing.
//
// GUI thread only, except the worker. Destruction never waits for a pass
// that is under way.
#pragma once

#include "lumivex/mainwindow/places/PlacesVolumes.h"

#include "korvo/Callbacks.h"
#include "korvo/Object.h"
#include "korvo/P.h"
#include "korvo/URI.h"
#include "korvo/Workers.h"
#include "korvo/gui/cellview/CGenericCellViewModel.h"
#include "korvo/gui/cellview/CellView.h"

#include <chrono>

namespace lvx {

class CPlacesControllerLink;
class CPlacesVolumeWorker;

class CPlacesListController : public korvo::CObject {
public:
    using VolumeInfo = SPlacesVolumeInfo;
    using VolumeArray = PlacesVolumeArray;

    // A finished pass of the worker, run on the GUI thread: initList with its
    // own copy of the volumes. It reaches the controller through the
    // worker's link and does nothing when the controller went before it ran.
    class CInitListAction : public korvo::CObject, public korvo::IAction {
    public:
        // Takes the entries of the array, which is left empty.
        CInitListAction(korvo::P<CPlacesControllerLink> link, VolumeArray& volumes);
        void run() override;

    private:
        korvo::P<CPlacesControllerLink> m_link;
        VolumeArray m_volumes;
    };

    // Sets the cell view up and shows the pictures folder; the first volume
    // search starts at once.
    explicit CPlacesListController(korvo::P<korvo::gui::ICellView> cellView);
    // A volume that does not answer within the time limit is left out.
    CPlacesListController(korvo::P<korvo::gui::ICellView> cellView, std::chrono::milliseconds volumeTimeLimit);
    ~CPlacesListController() override;
    CPlacesListController(const CPlacesListController&) = delete;
    CPlacesListController& operator=(const CPlacesListController&) = delete;

    // Rebuilds the list with the pictures folder and the volumes; without
    // volumes it shows the pictures folder alone and starts a volume search.
    void initList(const VolumeArray* volumes);
    // The folder the main window shows (copied), or null; selects the place
    // whose URI text is the folder's, and no row when none matches.
    void setCurrentFolder(const korvo::IURI* folder);
    // Told the place the user selected: sender is its korvo::IURI.
    korvo::CCallbackRecord*& getPlaceCallbacks() { return m_placeCallbacks; }

private:
    // A row for the place, named by the label or, when it is null, by the
    // place's own name. Errors of the file system and the icon pass through.
    void addPlace(const korvo::String& label, const korvo::IURI* uri);
    void addVolumes(const VolumeArray& volumes);
    void updateSelection();
    void onRowSelectionChanged(korvo::IBase* sender);

    korvo::P<korvo::gui::ICellView> m_cellView;
    korvo::P<korvo::gui::CGenericCellViewModel> m_model;
    korvo::P<korvo::IURI> m_currentFolder;
    korvo::CCallbackRecord* m_placeCallbacks = nullptr;
    korvo::P<CPlacesVolumeWorker> m_worker;
    bool m_updatingSelection = false;
};

}
