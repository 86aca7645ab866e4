// The language dialog: one row per installed pack (the language's English
// name, its native names, the pack's comment) in a check table view, at
// most one row checked. Built from the layout entry "languageDialog", which
// must be a modal frame; its "okButton" ends it with 1, "cancelButton" with
// 0. The list is the first stop of the frame's focus sequence, before
// "okButton". GUI thread only.
#pragma once

#include "korvo/Object.h"
#include "korvo/P.h"
#include "korvo/URI.h"
#include "korvo/gui/builder/GUIBuilder.h"
#include "korvo/gui/widgets/CCheckTableView.h"
#include "korvo/gui/widgets/TableView.h"
#include "korvo/gui/window/ModalFrameWindow.h"
#include "lumivex/shell/language/LangDesc.h"

#include <cstdint>
#include <vector>

namespace lvx {

class CLanguageDialog : public korvo::CObject, public korvo::gui::ITableViewRowStateListener {
public:
    // The row of `currentIndex` (-1 for none) starts checked. The builder
    // builds the entry with "iconURI" set to `iconURI`; a built window that
    // is no modal frame throws CCastError.
    CLanguageDialog(korvo::gui::IGUIBuilder& builder, korvo::IURI* iconURI,
                    const std::vector<korvo::P<CLangDesc>>& packs, int32_t currentIndex,
                    korvo::gui::IWindow* parent);
    ~CLanguageDialog() override;
    CLanguageDialog(const CLanguageDialog&) = delete;
    CLanguageDialog& operator=(const CLanguageDialog&) = delete;

    korvo::gui::IModalFrameWindow* getFrame() const { return m_frame.get(); }
    korvo::gui::ITableView* getLanguageList() const { return m_list.get(); }
    // The index of the first checked row; -1 when none is.
    int32_t getSelectedIndex() const;

    // Keeps the check mark on one row at most.
    void rowStateChanged(korvo::gui::ITableView* view, korvo::gui::ITableViewRow* row) override;

private:
    void addColumns();
    void addRow(const CLangDesc& pack);
    void onOk(korvo::IBase* sender);
    void onCancel(korvo::IBase* sender);

    korvo::P<korvo::gui::IModalFrameWindow> m_frame;
    korvo::P<korvo::gui::CCheckTableView> m_list;
    korvo::P<korvo::gui::ITableViewRow> m_checkedRow;
};

}
