// One red-eye correction (type "redeye"): the addresses of a redo and an
// undo data file in the picture's backup folder, which the red-eye remover
// wrote. apply writes the redo file's pixels into a copy of the picture,
// revert the undo file's; so it takes itself back without a replay.
//
// A data file that is missing, unreadable or named unsafely in the history
// file is logged and leaves the picture unchanged, so one lost file does not
// stop the replay of a history. The operation owns the addresses, not the
// files. GUI thread only.
#pragma once

#include "lumivex/history/operations/Operation.h"

namespace lvx {

class COperationRedEye : public COperationBase {
public:
    COperationRedEye(korvo::P<korvo::IURI> redoFile, korvo::P<korvo::IURI> undoFile);

    bool canUndo() override { return m_undoFile != nullptr; }
    bool canRedo() override { return m_redoFile != nullptr; }
    korvo::String getUndoDescription() override;
    korvo::String getRedoDescription() override;
    korvo::P<korvo::gui::IImage> apply(korvo::gui::IImage& picture) override;
    korvo::P<korvo::gui::IImage> revert(korvo::gui::IImage& picture) override;
    // Only the files' names are written.
    void writeXML(wxXmlNode& parent) override;
    // The names of "redo/uri" and "undo/uri" ("value") in the folder. A name
    // that is not a bare file name ("/", "\", "." or "..") counts as none:
    // the address is then the folder itself, which apply logs and skips.
    void readXML(const korvo::IURI* folder, wxXmlNode& element) override;

    const korvo::P<korvo::IURI>& getRedoFile() const { return m_redoFile; }
    const korvo::P<korvo::IURI>& getUndoFile() const { return m_undoFile; }

private:
    korvo::P<korvo::gui::IImage> applyStream(korvo::gui::IImage& picture, korvo::IURI* file, const char* label);

    korvo::P<korvo::IURI> m_redoFile;
    korvo::P<korvo::IURI> m_undoFile;
};

// The name is a plain file name: not empty, no "/" or "\", not "." or "..".
bool isBareFileName(const korvo::String& name);

}
