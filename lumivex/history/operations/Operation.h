// An undoable change of a picture, and the defaults that the picture
// operations share.
//
// Operations never hold the picture they work on and never change the
// picture they are given: apply and revert answer a new picture, redo and
// undo replace the working image's current picture (lumivex/image). Each
// object gets a process-wide id when it is made (1 for the first, never
// reused in one run); histories use it to tell whether the picture changed
// since it was last saved. GUI thread only.
#pragma once

#include "korvo/IBase.h"
#include "korvo/Object.h"
#include "korvo/P.h"
#include "korvo/String.h"
#include "korvo/URI.h"
#include "korvo/gui/image/Image.h"

#include <cstdint>

class wxXmlNode;

namespace lvx {

class IOperation : public virtual korvo::IBase {
public:
    // Takes the next id.
    IOperation();

    virtual bool canUndo() = 0;
    virtual bool canRedo() = 0;
    virtual korvo::String getUndoDescription() = 0;
    virtual korvo::String getRedoDescription() = 0;
    // apply (redo) or revert (undo) on the working image's current picture,
    // whose result becomes the working picture.
    virtual void redo() = 0;
    virtual void undo() = 0;
    // A new picture with the operation applied or taken back; revert
    // answers null when the operation cannot take itself back.
    virtual korvo::P<korvo::gui::IImage> apply(korvo::gui::IImage& picture) = 0;
    virtual korvo::P<korvo::gui::IImage> revert(korvo::gui::IImage& picture) = 0;
    // Changes the picture's own pixels as apply's result would hold them,
    // for a picture that no one else holds (a replay's own result); false,
    // the picture untouched, when the operation cannot work in place.
    virtual bool applyInPlace(korvo::gui::IImage& picture) = 0;
    // Appends the operation's element "operation" to the parent element.
    virtual void writeXML(wxXmlNode& parent) = 0;
    // Reads the settings of the element; file names in it are resolved
    // against the folder (the picture's backup folder).
    virtual void readXML(const korvo::IURI* folder, wxXmlNode& element) = 0;

    const int32_t id;

protected:
    ~IOperation() override = default;
};

// No undo, no redo, empty descriptions, no result, no work in place, no
// XML; redo and undo
// hand apply's and revert's result to the working image.
class COperationBase : public korvo::CObject, public virtual IOperation {
public:
    bool canUndo() override { return false; }
    bool canRedo() override { return false; }
    korvo::String getUndoDescription() override;
    korvo::String getRedoDescription() override;
    void redo() override;
    void undo() override;
    korvo::P<korvo::gui::IImage> apply(korvo::gui::IImage& picture) override;
    korvo::P<korvo::gui::IImage> revert(korvo::gui::IImage& picture) override;
    bool applyInPlace(korvo::gui::IImage& picture) override;
    void writeXML(wxXmlNode& parent) override;
    void readXML(const korvo::IURI* folder, wxXmlNode& element) override;

protected:
    COperationBase() = default;
};

// The working image's current picture; CInvalidObjectStateError when it
// holds none.
korvo::P<korvo::gui::IImage> currentWorkingPicture();
// Makes the picture the working picture; a null picture (an operation that
// gave no result) is a CError and changes nothing.
void replaceWorkingPicture(const korvo::P<korvo::gui::IImage>& picture);

}
