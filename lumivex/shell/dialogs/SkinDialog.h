// The appearance dialog: one radio-style select field per installed skin,
// showing the skin's thumbnail and name and carrying its folder name as
// user data. Built from the GUI description "skinDialog", which must be a
// modal frame; the fields go into the window "selectFieldParent", laid out
// by its layout group "selectFieldGroup" and into the frame's focus
// sequence before "okButton", as one stop of the Tab walk. OK with nothing
// selected says so and stays open. GUI thread only.
#pragma once

#include "korvo/Object.h"
#include "korvo/P.h"
#include "korvo/String.h"
#include "korvo/gui/widgets/CSelectField.h"
#include "korvo/gui/window/CCycleWindowSequence.h"
#include "korvo/gui/window/ModalFrameWindow.h"
#include "lumivex/shell/dialogs/SkinInfoList.h"

#include <vector>

namespace lvx {

class CSkinDialog : public korvo::CObject {
public:
    // The field whose folder name equals the skin in use (case-sensitive)
    // starts selected. The parent (may be null) owns the dialog.
    CSkinDialog(const CSkinInfoList& skins, const korvo::String& skinInUse, korvo::gui::IWindow* parent);
    ~CSkinDialog() override;
    CSkinDialog(const CSkinDialog&) = delete;
    CSkinDialog& operator=(const CSkinDialog&) = delete;

    // Sized 600 pixels wide, centred on the parent, run; true after OK.
    bool showModal();
    // The folder name of the first selected field; the null string when
    // none is selected.
    korvo::String getSelectedFolderName() const;

    korvo::gui::IModalFrameWindow* getFrame() const { return m_frame.get(); }
    // In the order of the list.
    const std::vector<korvo::P<korvo::gui::CSelectField>>& getSelectFields() const { return m_fields; }

private:
    void addSelectFields(const CSkinInfoList& skins, const korvo::String& skinInUse);
    void onOk(korvo::IBase* sender);
    void onCancel(korvo::IBase* sender);

    korvo::P<korvo::gui::IModalFrameWindow> m_frame;
    korvo::P<korvo::gui::CCycleWindowSequence> m_selectGroup;
    std::vector<korvo::P<korvo::gui::CSelectField>> m_fields;
};

}
