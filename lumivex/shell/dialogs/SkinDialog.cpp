/*
 * Lets the user pick one skin from a list of select fields in a modal frame. The constructor takes
 * the frame from the GUI description, connects its buttons and adds one field per entry of the
 * skin list, in list order. The fields share one select group, and each carries its folder name as
 * user data, which is what the selection is read back from. Both button handlers end the modal run
 * with a result, OK only once something is selected.
 */
#include "lumivex/shell/dialogs/SkinDialog.h"

#include "korvo/Array.h"
#include "korvo/Cast.h"
#include "korvo/Errors.h"
#include "korvo/StringLocalizer.h"
#include "korvo/gui/layout/CGrowLayoutParams.h"
#include "korvo/gui/layout/LayoutGroup.h"
#include "korvo/gui/window/MessageBox.h"
#include "lumivex/shell/Latin1Text.h"
#include "lumivex/shell/dialogs/DialogFrame.h"

namespace lvx {

namespace {

constexpr int32_t skinDialogWidth = 600;
constexpr const char* selectFieldSkin = "skinDialog.skinSelectField";

// Puts a named value into the window's value list, where the field's skin and image are passed.
void setWindowValue(korvo::gui::IWindow& window, const char* name, const korvo::String& value)
{
    window.getValueList()->setObject(latin1(name), korvo::P<korvo::IBase>(value.get()));
}

}

CSkinDialog::CSkinDialog(const CSkinInfoList& skins, const korvo::String& skinInUse, korvo::gui::IWindow* parent)
    : m_frame(buildDialogFrame(latin1("skinDialog"), parent))
    , m_selectGroup(korvo::gui::createCycleWindowSequence())
{
    m_frame->setResizable(false);
    connectDialogButton(*m_frame, "okButton", this, &CSkinDialog::onOk);
    connectDialogButton(*m_frame, "cancelButton", this, &CSkinDialog::onCancel);
    addSelectFields(skins, skinInUse);
}

// Mirrors the constructor: each button is disconnected with the same id, object and method it was
// connected with. A new button needs a line in both places.
CSkinDialog::~CSkinDialog()
{
    disconnectDialogButton(*m_frame, "okButton", this, &CSkinDialog::onOk);
    disconnectDialogButton(*m_frame, "cancelButton", this, &CSkinDialog::onCancel);
}

bool CSkinDialog::showModal()
{
    return runDialogFrame(*m_frame, skinDialogWidth);
}

// Reads the fields themselves rather than a remembered choice, so it reflects their state at the
// time of the call, after showModal as well as in onOk.
korvo::String CSkinDialog::getSelectedFolderName() const
{
    for (const korvo::P<korvo::gui::CSelectField>& field : m_fields) {
        if (field->isSelected())
            return korvo::String(korvo::cast<korvo::IString>(field->getUserData().get()));
    }
    return {};
}

// Works in two passes. The first creates the fields and collects them, the second attaches the
// select group, which has been given all its members by then, and sets the starting selection.
// Position i in m_fields matches index i of the skin list.
void CSkinDialog::addSelectFields(const CSkinInfoList& skins, const korvo::String& skinInUse)
{
    const korvo::P<korvo::gui::IWindow> fieldParent = m_frame->findChildByID(latin1("selectFieldParent"), true);
    // A description without this window is an error, as the fields would have no parent.
    if (!fieldParent)
        throw korvo::CNoSuchObjectError(latin1("No window with the id selectFieldParent"));
    const korvo::P<korvo::gui::ILayoutItem> groupItem = fieldParent->findItemByID(latin1("selectFieldGroup"), true);
    auto* const fieldGroup = korvo::cast<korvo::gui::ILayoutGroup>(groupItem.get());
    const korvo::P<korvo::CArray> members = korvo::adopt(new korvo::CArray);
    for (int32_t index = 0; index < skins.getCount(); ++index) {
        const korvo::P<korvo::gui::CSelectField> field =
            korvo::adopt(new korvo::gui::CSelectField(nullptr, nullptr));
        setWindowValue(*field, "skin", latin1(selectFieldSkin));
        setWindowValue(*field, "image", skins.getThumbnailURI(index)->getText());
        const korvo::String folderName = skins.getFolderName(index);
        // The folder name identifies the skin; the field's visible text is the skin's own name,
        // which may differ from it.
        field->setUserData(folderName.get());
        const korvo::P<korvo::gui::CGrowLayoutParams> params =
            korvo::adopt(new korvo::gui::CGrowLayoutParams(0, 0, 0.5, 0.5));
        field->setup(skins.getSkinInfo(index)->getName(), fieldParent.get(), fieldGroup, params.get(), nullptr);
        // The array holds IBase references; the cast fixes that the field goes in by way of its
        // IWindow interface.
        members->add(korvo::P<korvo::IBase>(static_cast<korvo::gui::IWindow*>(field.get())));
        m_fields.push_back(field);
    }
    m_selectGroup->addWindows(members->getEnum().get());
    std::vector<korvo::gui::IWindow*> focusStops;
    for (const korvo::P<korvo::gui::CSelectField>& field : m_fields) {
        field->setSelectGroup(m_selectGroup.get());
        const korvo::String folderName(korvo::cast<korvo::IString>(field->getUserData().get()));
        // With a null name, or one that matches no folder exactly, nothing starts selected, and OK
        // asks for a choice.
        if (skinInUse.isNotNull() && folderName == skinInUse)
            field->setSelected(true);
        focusStops.push_back(field.get());
    }
    // The builder made the frame's focus sequence before the fields existed.
    // They join it where the layout shows them, before the buttons: Tab
    // reaches the group, the arrow keys move round it.
    joinFocusSequence(*m_frame, focusStops, "okButton");
}

void CSkinDialog::onOk(korvo::IBase*)
{
    // A null name means that no field is selected. The handler returns without endModal, so the
    // dialog keeps running; with an empty skin list, OK therefore never ends it and only the other
    // ways out remain.
    if (getSelectedFolderName().isNull()) {
        korvo::gui::showMessageBox(
            m_frame.get(), korvo::localize(latin1("skinDialog.noSelection.title"), latin1("Nothing selected")),
            korvo::localize(latin1("skinDialog.noSelection.text"),
                            latin1("Please select an appearance from the list.")),
            korvo::gui::messageBoxInformation, korvo::gui::messageBoxOk);
        // Back to the list, to choose from the keyboard.
        if (!m_fields.empty())
            m_fields.front()->setFocus();
        return;
    }
    m_frame->endModal(1);
}

void CSkinDialog::onCancel(korvo::IBase*)
{
    m_frame->endModal(0);
}

}
