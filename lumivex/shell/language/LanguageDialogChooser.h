// The user's language choice through the language dialog: sized towards a
// 4:3 frame, centred on the owner window and run modally.
// GUI thread only.
#pragma once

#include "korvo/Object.h"
#include "korvo/P.h"
#include "korvo/PFrail.h"
#include "korvo/URI.h"
#include "korvo/gui/builder/GUIBuilder.h"
#include "lumivex/shell/language/LanguageChooser.h"

namespace lvx {

class CLanguageDialogChooser : public korvo::CObject, public ILanguageChooser {
public:
    // The owner, held as the PFrail says, may be null: the dialog then
    // opens in the middle of the screen.
    CLanguageDialogChooser(korvo::gui::IGUIBuilder& builder, korvo::IURI* iconURI,
                           korvo::PFrail<korvo::gui::IWindow> owner);

    bool chooseLanguage(ILanguageManager& manager, int32_t& selectedIndex) override;
    korvo::gui::IWindow* getOwnerWindow() override { return m_owner.get(); }

private:
    korvo::P<korvo::gui::IGUIBuilder> m_builder;
    korvo::P<korvo::IURI> m_iconURI;
    korvo::PFrail<korvo::gui::IWindow> m_owner;
};

}
