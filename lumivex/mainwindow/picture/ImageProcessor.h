// The main window's current picture: its file, its history (operations and
// colour-tune values), the working image with the recorded operations
// applied, the rendered result, the untouched picture in the current
// orientation, saving, and the editing runs of the three tool modules.
//
// After a load the working image is the untouched picture with the
// recorded operations applied; a picture with a backup is shown exactly as
// its file stands until something changes. The tools of the process-wide
// tool manager (lumivex/tools) do the loading, writing and turning. GUI
// thread only.
#pragma once

#include "lumivex/history/ImageHistory.h"
#include "lumivex/image/FileStamp.h"
#include "lumivex/mainwindow/picture/EditToolModule.h"
#include "lumivex/mainwindow/picture/ImagePanel.h"

#include "korvo/Object.h"
#include "korvo/P.h"
#include "korvo/URI.h"
#include "korvo/gui/image/Image.h"

#include <cstdint>
#include <optional>

namespace korvo::gui {
class IWindow;
}

namespace lvx {

// What the words of a refused save tell the user comes next: the edits are
// kept, to be saved to another file, or the file is skipped (a batch leaves
// it as it is and goes on to the next).
enum class ESaveRefusalWords { editsKept, fileSkipped };

class CImageProcessor : public korvo::CObject {
public:
    // Keeps a copy of the URI, makes the tool modules of the enabled
    // features (red eye 0, effects 3, colour tune 4), lets the working
    // image's earlier picture go and loads the picture; a picture that does
    // not load ends the construction with its error.
    CImageProcessor(const korvo::IURI& file, IImagePanel& panel, IRedEyeReactor* redEyeReactor,
                    IEffectsReactor* effectsReactor, IAdvancedReactor* advancedReactor,
                    korvo::gui::IWindow* mainFrame, const SEditToolFactories& toolFactories = {});
    CImageProcessor(const CImageProcessor&) = delete;
    CImageProcessor& operator=(const CImageProcessor&) = delete;

    // Reads the file (and its backup) again; CFileNotFoundError when either
    // is gone, CError "lvx.loadImageError" when either cannot be loaded.
    void load();

    // Each records its operation, applies it to the working image and marks
    // the result for rendering. With no edit in force the optimization
    // works in the working picture's own memory where it can: the history
    // then lets the untouched picture go and reads it again from the file
    // (or its backup) when it is needed. A failed edit (the enhancement
    // library refusing, say) leaves the picture and its history as they
    // were and throws CError "lvx.editPictureError", its cause logged;
    // memory refused stays std::bad_alloc.
    void optimize();
    void sepia();
    void invert();
    void greyScale();
    // Degrees, clockwise; -90 turns left.
    void rotate(int32_t angle);

    // Rendered when marked; the working image itself while the colour tune
    // is neutral.
    korvo::P<korvo::gui::IRGBAImage> getResultImage();
    // The untouched picture turned by the history's total angle; made once
    // per angle. CFileError in the language pack's words when it cannot be
    // had (ImageHistory.h: getUntouchedPicture).
    korvo::P<korvo::gui::IImage> getOriginalImage();

    // Does nothing unless the history is modified. Backs the untouched file
    // up, then either puts it back (nothing left in force) and loads again,
    // or turns a JPEG file losslessly (only turns since the last save; the
    // history lets its untouched picture go to the backup first, and reads
    // it again when needed) or writes the result, and writes the history
    // file; it then holds the
    // saved state without reading the file again. A failure after the
    // backup is logged, takes a backup made by this save back, keeps the
    // history and reaches the caller; the file stays as it was. A failure
    // of the backup records is told in the language pack's words: the file
    // was not found, or the picture could not be saved. A file that changed
    // or was removed since the program last read or wrote it is not saved:
    // CFileError in the language pack's words (CFileNotFoundError for one
    // removed), with nothing written, no backup made or removed and the
    // edits kept; so is a file changed by another program since its last
    // save (ImageHistory.h), whose edits can go to another file by saveAs.
    // The words say what comes next as the caller tells.
    void saveChanges(ESaveRefusalWords words = ESaveRefusalWords::editsKept);
    // Puts the file's backup back in its place without reading the file,
    // and removes it from the database; false when the database holds
    // none. A failure is told as by saveChanges. A file that loads as a
    // picture and was changed by another program since its last save
    // (ImageHistory.h) is
    // refused in the language pack's words, nothing changed; one that does
    // not load holds no picture to lose.
    static bool restoreBackupOf(const korvo::IURI& file, bool fileLoads);
    // Writes the result to the target with the metadata of the untouched
    // file, turned as the picture is (TurnedMetaData.h); the processor
    // itself stays as it is. A save of the file carries it over alike. The
    // picture's own file as the target is saved as saveChanges saves it,
    // its untouched picture backed up first.
    void saveAs(const korvo::IURI& target);
    // Writes the result as the portal's profile picture (GillportExport.h).
    // A failure is reported by the application under "Could not save
    // Picture for Gillport Portal:" and logged on "Gillport-Export" with
    // the file and the picture's size; the target then keeps its old bytes.
    void saveForPortal(const korvo::IURI& target);

    // A run of the tool on the panel: a nested history appended to the
    // picture's, handed to the module, which becomes the panel's edit
    // listener. Nothing when the feature is off.
    void beginRedEyeEdit(IImagePanel& panel);
    void beginEffectsEdit(IImagePanel& panel);
    void beginColorTuneEdit(IImagePanel& panel);
    // Drops the undone tail of the picture's history and takes the tool off
    // the processor's panel. Nothing when the feature is off.
    void endRedEyeEdit();
    void endEffectsEdit();
    void endColorTuneEdit();

    // Nothing to undo and the colour tune neutral.
    bool isUnchanged();
    bool hasColorTune() const;

    // The main window's undo, redo and tool handlers work on the history
    // directly and then mark the result.
    const korvo::P<CImageHistory>& getHistory() const { return m_history; }
    void setResultDirty() { m_resultDirty = true; }
    bool isResultDirty() const { return m_resultDirty; }
    const korvo::P<korvo::IURI>& getFile() const { return m_file; }
    // FreeImage's format number of the last load.
    int32_t getFileFormat() const { return m_fileFormat; }
    // The last load filled a missing part of the file or of its backup (a
    // cut JPEG): the working picture is not the whole picture.
    bool isDamaged() const { return m_damaged; }

    // An angle of the untouched picture's cache: above 360 into 1 .. 360,
    // below 0 into 0 .. 359, otherwise as it is.
    static int32_t normalizedAngle(int32_t angle);

private:
    // Applies the operation, then records it; `edit` names it in the log.
    void addOperation(const char* edit, korvo::P<IOperation> operation);
    // Records an operation already applied and marks the result.
    void recordOperation(korvo::P<IOperation> operation);
    // Applies the operation in the working picture's own memory where no
    // one else needs its pixels and the operation can; false otherwise,
    // nothing applied.
    bool applyInWorkingPicture(IOperation& operation);
    void render();
    // Loads the picture with the tool manager's picture tools into the
    // format member; CFileNotFoundError when the file is gone, CError
    // "lvx.loadImageError" when it does not load.
    korvo::P<korvo::gui::IImage> loadPicture(const korvo::IURI& file);
    // The picture's backup as loadPicture loads it; when it does not load,
    // the words of a backup gone or unreadable, naming the picture.
    korvo::P<korvo::gui::IImage> loadBackup(const korvo::IURI& backup);
    // After a save: the history, the pictures and the loaded angle as a new
    // load of the saved file would give them.
    void markSaved();
    // CFileError when the picture file is not the one the program last read
    // or wrote: another file in its place, other contents, or none.
    void refuseFileChangedOutside(ESaveRefusalWords words) const;
    // CFileError when the picture file was changed by another program since
    // its last save (ImageHistory.h): a save would throw that change away,
    // and would need a backup of the file as it now stands while the
    // database keeps the earlier file's under the same name.
    void refuseReplacedFile(ESaveRefusalWords words) const;
    // CFileError when the backup of a picture saved with edits was removed
    // while the picture was open (ImageHistory.h): the file is not the
    // untouched picture a new backup must hold.
    void refuseLostBackup(ESaveRefusalWords words) const;
    // Turns the file or writes the result into it; false when the file was
    // left untouched.
    bool writeChanges();
    // After a failed save: drops the backup that the save made, putting it
    // back over the picture when the picture was already written.
    void takeBackBackup(bool pictureWritten);
    // The picture file holds the backup turned by the loaded angle and
    // nothing else, and the history now holds only turns and no colour
    // tune: the file can be turned as it stands.
    bool canRotateFileLosslessly();
    void beginEdit(IEditToolModule* module, IImagePanel& panel);
    void endEdit(IEditToolModule* module);

    korvo::P<korvo::IURI> m_file;
    // The picture file's stamp when the program last read or wrote it;
    // nothing when a write changed it while it was read.
    std::optional<SFileStamp> m_fileStamp;
    korvo::P<CImageHistory> m_history;
    int32_t m_fileFormat = -1;
    bool m_damaged = false;
    int32_t m_untouchedAngle = 0;
    int32_t m_loadedAngle = 0;
    // The file shows its backup with nothing but turns (as of the last
    // load or save).
    bool m_loadedFileOnlyTurned = true;
    korvo::P<korvo::gui::IImage> m_untouchedPicture;
    korvo::P<korvo::gui::IRGBAImage> m_resultPicture;
    bool m_resultDirty = true;
    korvo::P<korvo::gui::IRGBAImage> m_toneBuffer;
    korvo::P<IImagePanel> m_panel;
    korvo::P<IEditToolModule> m_redEyeTool;
    korvo::P<IEditToolModule> m_effectsTool;
    korvo::P<IEditToolModule> m_colorTuneTool;
};

}
