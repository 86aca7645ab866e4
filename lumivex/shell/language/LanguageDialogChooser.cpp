/*
 * Offers the manager's packs in a modal language dialog and reports the row the user checked. The
 * packs are copied in the manager's index order, so a row index of the dialog is also an index of
 * the manager. The index is written even after a cancel, so only the returned flag tells whether
 * the choice counts.
 */
#include "lumivex/shell/language/LanguageDialogChooser.h"

#include "lumivex/shell/language/LanguageDialog.h"
#include "lumivex/shell/language/LanguageManager.h"

#include <vector>

namespace lvx {

namespace {

constexpr double dialogAspectRatio = 1.3333333333333333;
constexpr int32_t minimumSizeType = 0;
// Must equal the result with which the dialog's okButton ends the frame.
constexpr int32_t okResult = 1;

}

CLanguageDialogChooser::CLanguageDialogChooser(korvo::gui::IGUIBuilder& builder, korvo::IURI* iconURI,
                                               korvo::PFrail<korvo::gui::IWindow> owner)
    : m_builder(&builder)
    , m_iconURI(iconURI)
    , m_owner(std::move(owner))
{
}

bool CLanguageDialogChooser::chooseLanguage(ILanguageManager& manager, int32_t& selectedIndex)
{
    std::vector<korvo::P<CLangDesc>> packs;
    for (int32_t index = 0; index < manager.getLanguageCount(); ++index)
        packs.push_back(manager.getLanguage(index));
    const korvo::P<CLanguageDialog> dialog = korvo::adopt(
        new CLanguageDialog(*m_builder, m_iconURI.get(), packs, manager.getCurrentIndex(), m_owner.get()));
    korvo::gui::IModalFrameWindow* frame = dialog->getFrame();
    frame->fitAspectRatio(minimumSizeType, dialogAspectRatio);
    frame->centerOn(m_owner.get());
    const bool confirmed = frame->runModal() == okResult;
    // Read while the dialog still lives; it may be -1 even after OK, when no row is checked.
    selectedIndex = dialog->getSelectedIndex();
    return confirmed;
}

}
