/*
 * Keeps the rows of the places list in step with the attached volumes and the folder shown. A
 * rebuild without volumes shows the pictures folder and wakes the worker; the finished pass comes
 * back as an action that rebuilds the list again, now with the volumes. A rebuild ends by
 * selecting the current folder's row anew, since the old rows are gone. m_updatingSelection tells
 * the controller's own selection changes from the user's, so that only the latter reach the place
 * callbacks.
 */
#include "lumivex/mainwindow/places/PlacesListController.h"

#include "lumivex/mainwindow/camera/CameraURI.h"
#include "lumivex/mainwindow/places/PlacesVolumeWorker.h"
#include "lumivex/util/ExceptionLog.h"

#include "korvo/Cast.h"
#include "korvo/Errors.h"
#include "korvo/Log.h"
#include "korvo/ScopedFlag.h"
#include "korvo/StringLocalizer.h"
#include "korvo/System.h"
#include "korvo/gui/cellview/CImageCellViewColumn.h"
#include "korvo/gui/cellview/CTextCellViewColumn.h"
#include "korvo/gui/cellview/CTextCellViewColumnHeader.h"
#include "korvo/gui/draw/IconFactory.h"

#include <utility>

namespace lvx {

using korvo::P;
using korvo::String;

namespace {

constexpr int32_t iconColumnID = 0;
constexpr int32_t textColumnID = 1;
// korvo::ISystem::getUserFolder: the personal pictures folder.
constexpr int32_t picturesFolderKind = 3;

void logPlacesInfo(const String& text)
{
    if (const P<korvo::ILogManager> log = korvo::ILogManager::global)
        log->info(String("places list"), text);
}

}

CPlacesListController::CInitListAction::CInitListAction(P<CPlacesControllerLink> link, VolumeArray& volumes)
    : m_link(std::move(link))
{
    m_volumes.setCapacity(volumes.m_nSize);
    for (int32_t i = 0; i < volumes.m_nSize; ++i)
        m_volumes.add(std::move(volumes.m_pData[i]));
    volumes.m_nSize = 0;
}

void CPlacesListController::CInitListAction::run()
{
    // The link answers null once the worker was stopped; otherwise this reference holds the
    // controller until the rebuild is through.
    const P<CPlacesListController> controller(m_link->get());
    if (!controller)
        return;
    logPlacesInfo(String("Performing 'initList' action..."));
    controller->initList(&m_volumes);
}

CPlacesListController::CPlacesListController(P<korvo::gui::ICellView> cellView)
    : CPlacesListController(std::move(cellView), CPlacesVolumeProbe::defaultTimeLimit)
{
}

CPlacesListController::CPlacesListController(P<korvo::gui::ICellView> cellView,
                                             std::chrono::milliseconds volumeTimeLimit)
    : m_cellView(std::move(cellView))
    , m_model(korvo::adopt(new korvo::gui::CGenericCellViewModel))
{
    m_worker = korvo::adopt(new CPlacesVolumeWorker(this, requireFileSystemManager(), korvo::requireSystem(),
                                                    CPlacesVolumeProbe(volumeTimeLimit)));
    m_model->setMaxColumnID(textColumnID);
    m_model->setSelectionMode(korvo::gui::cellViewSelectSingle);

    const auto iconColumn = korvo::adopt(new korvo::gui::CImageCellViewColumn(iconColumnID));
    iconColumn->setAutoWidth(true);
    m_cellView->addColumn(iconColumn.get());
    const auto textColumn = korvo::adopt(new korvo::gui::CTextCellViewColumn(textColumnID));
    const String heading = korvo::localize(String("lvx.specialPlacesList.label"), String("Special Places"));
    textColumn->setHeader(korvo::adopt(new korvo::gui::CTextCellViewColumnHeader(heading)).get());
    textColumn->setAutoWidth(true);
    textColumn->setFitHeader(true);
    m_cellView->addColumn(textColumn.get());

    m_cellView->setVerticalLines(false);
    m_cellView->setModel(m_model.get());
    korvo::addCallback(m_model->getCallbacks(),
                       korvo::makeMethodCallback(this, &CPlacesListController::onRowSelectionChanged));
    // The worker must exist before initList, which wakes it. The wake is not lost if the thread is
    // slow to start, as the signal stays set until the thread has waited for it.
    m_worker->start();
    initList(nullptr);
}

CPlacesListController::~CPlacesListController()
{
    // Stopping comes first: it cuts the link, so an action still queued finds no controller to
    // rebuild.
    m_worker->stop();
    korvo::removeCallback(m_model->getCallbacks(), this, nullptr);
    korvo::clearCallbacks(m_placeCallbacks);
}

void CPlacesListController::initList(const VolumeArray* volumes)
{
    logPlacesInfo(String("Initializing..."));
    m_model->removeAllRows();
    logPlacesInfo(String("Adding \"My Pictures\"."));
    // An error here costs only the pictures row; the volumes are still added or searched for.
    try {
        // A user may have no pictures folder: no row for it then.
        if (const P<korvo::IURI> pictures = korvo::requireSystem()->getUserFolder(picturesFolderKind))
            addPlace(String(), pictures.get());
    } catch (const korvo::CException& error) {
        logException(error, String("initializing places list"));
    }
    // Null and an empty array differ: an empty array is a finished pass that found nothing. Waking
    // the worker for it would bring another empty pass, and so on without end.
    if (volumes) {
        logPlacesInfo(String("Adding volumes to list..."));
        addVolumes(*volumes);
    } else {
        logPlacesInfo(String("Waking up enum volume thread..."));
        m_worker->wake();
    }
    logPlacesInfo(String("Finished initialization."));
    m_cellView->doLayout();
    updateSelection();
    m_cellView->redraw(nullptr, true);
}

void CPlacesListController::addVolumes(const VolumeArray& volumes)
{
    for (int32_t i = 0; i < volumes.m_nSize; ++i) {
        // The try stands inside the loop so that a failing volume loses its own row and the later
        // ones still get theirs.
        try {
            const VolumeInfo& info = volumes.m_pData[i];
            addPlace(placeTextOf(info), info.root.get());
        } catch (const korvo::CException& error) {
            logException(error, String("adding volume to places list"));
        }
    }
}

void CPlacesListController::addPlace(const String& label, const korvo::IURI* uri)
{
    if (!uri)
        throw korvo::CInvalidArgError(String("null"), String("CPlacesListController::addPlace"));
    const P<korvo::IFileObject> object = requireFileSystemManager()->getFileObject(uri);
    // Only a null label falls back to the object's name; an empty one would be shown as it is.
    const String text = label.isNull() ? object->getName() : label;
    P<korvo::gui::IIcon> icon;
    const P<korvo::IURI> iconURI = object->getIcon(false);
    if (iconURI && korvo::gui::iconFactory)
        icon = korvo::gui::iconFactory->loadIcon(iconURI.get());

    String line("Adding list item '");
    line.append(text);
    line.appendLatin1("'.");
    logPlacesInfo(line);

    // The row gets its own copy of the URI, independent of the caller's. The calls that look up
    // the file object, the icon and this copy all come before insertRow, so an error in them
    // leaves no half-filled row behind.
    const P<korvo::IURI> place = uri->clone();
    // The count before the insertion is the index of the new last row: with 3 rows present, the
    // cells of row 3 are set below.
    const int32_t row = m_model->getRowCount();
    m_model->insertRow(-1);
    m_model->setCell(iconColumnID, row, icon.get());
    m_model->setCell(textColumnID, row, text.get());
    m_model->setRowObject(row, place.get());
}

void CPlacesListController::setCurrentFolder(const korvo::IURI* folder)
{
    // Kept beyond this call, because each later rebuild needs it to find the row to select.
    m_currentFolder = folder ? folder->clone() : nullptr;
    updateSelection();
}

void CPlacesListController::updateSelection()
{
    // setSelected below can lead back into onRowSelectionChanged, which must not take it for a
    // choice of the user. The scoped flag is also reset when an exception leaves the method.
    const korvo::CScopedFlag updating(m_updatingSelection);
    const String current = m_currentFolder ? m_currentFolder->toString() : String::emptyUTF8();
    korvo::gui::ICellViewRowIterator* row = m_model->getRowIterator();
    while (row->next()) {
        const P<korvo::IBase> object = row->getRowObject();
        const korvo::IURI* place = korvo::mustCast<korvo::IURI>(object.get());
        const bool matches = place && place->toString().equals(current);
        // Set on every row, matching or not, so the row of the former folder loses its selection.
        row->setSelected(matches);
        if (matches) {
            int32_t top = 0;
            int32_t height = 0;
            row->getVerticalRange(top, height);
            m_cellView->ensureVisible(korvo::CRect{0, top, 10, height});
        }
    }
    m_cellView->redraw(nullptr, true);
}

void CPlacesListController::onRowSelectionChanged(korvo::IBase* sender)
{
    if (m_updatingSelection)
        return;
    auto* change = korvo::mustCast<korvo::gui::ICellViewRowStateChange>(sender);
    // The exclusive or keeps the flags that differ. When the selection moves from one row to
    // another, the row losing it has the selected bit changed but not set in the new flags, so
    // only the row gaining it goes on.
    const int32_t changed = change->getOldFlags() ^ change->getNewFlags();
    if ((changed & korvo::gui::cellViewRowSelected) == 0
        || (change->getNewFlags() & korvo::gui::cellViewRowSelected) == 0)
        return;
    const P<korvo::IBase> object = change->getRow()->getRowObject();
    const P<korvo::IURI> place(korvo::mustCast<korvo::IURI>(object.get()));
    // A callback may release the controller or rebuild the list. This reference and the one in
    // place keep both objects alive until the last callback has returned.
    const P<CPlacesListController> keepAlive(this);
    korvo::callCallbacks(m_placeCallbacks, place.get());
}

}
