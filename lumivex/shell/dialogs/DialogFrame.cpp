#include "lumivex/shell/dialogs/DialogFrame.h"

#include "korvo/CValueList.h"
#include "korvo/Errors.h"
#include "korvo/gui/layout/LayoutSize.h"
#include "korvo/gui/window/CCycleWindowSequence.h"
#include "lumivex/shell/App.h"

namespace lvx {

korvo::P<korvo::gui::IWindow> buildWithIcon(korvo::gui::IGUIBuilder& builder, korvo::IURI* iconURI,
                                            const korvo::String& componentId)
{
    const korvo::P<korvo::CValueList> arguments =
        korvo::adopt(new korvo::CValueList(korvo::CValueList::ENameCase::sensitive));
    arguments->setObject(korvo::String::fromLatin1("iconURI"), korvo::P<korvo::IBase>(iconURI));
    return builder.buildComponent(componentId, nullptr, korvo::PFrail<korvo::IValueList>(arguments.get(), false));
}

korvo::P<korvo::gui::IModalFrameWindow> buildDialogFrame(korvo::gui::IGUIBuilder& builder, korvo::IURI* iconURI,
                                                         const korvo::String& componentId,
                                                         korvo::gui::IWindow* parent)
{
    const korvo::P<korvo::gui::IWindow> built = buildWithIcon(builder, iconURI, componentId);
    korvo::P<korvo::gui::IModalFrameWindow> frame(korvo::mustCast<korvo::gui::IModalFrameWindow>(built.get()));
    if (!frame)
        korvo::throwCastError(typeid(korvo::gui::IModalFrameWindow), built.get());
    frame->setOwner(parent);
    return frame;
}

korvo::P<korvo::gui::IModalFrameWindow> buildDialogFrame(const korvo::String& componentId,
                                                         korvo::gui::IWindow* parent)
{
    const korvo::P<IApp> app = IApp::global;
    return buildDialogFrame(*app->getGUIBuilder(), app->getAppIconURI().get(), componentId, parent);
}

void joinFocusSequence(korvo::gui::IWindow& frame, const std::vector<korvo::gui::IWindow*>& windows,
                       const char* beforeID)
{
    const korvo::P<korvo::gui::IWindowSequence> frameSequence = frame.getWindowSequence();
    korvo::P<korvo::gui::CCycleWindowSequence> sequence(
        korvo::cast<korvo::gui::CCycleWindowSequence>(frameSequence.get()));
    if (!frameSequence) {
        sequence = korvo::gui::createCycleWindowSequence();
        frame.setWindowSequence(sequence.get());
    }
    if (!sequence)
        return;
    const korvo::P<korvo::gui::IWindow> before = frame.findChildByID(korvo::String::fromLatin1(beforeID), true);
    for (korvo::gui::IWindow* window : windows) {
        sequence->insertWindow(window, before.get());
        window->setWindowSequence(sequence.get());
    }
}

bool runDialogFrame(korvo::gui::IModalFrameWindow& frame, int32_t fixedWidth)
{
    const korvo::gui::SLayoutSize fixed{fixedWidth, 0, fixedWidth != 0, false};
    frame.fitSizeToContent(korvo::gui::sizeTypeMinimum, &fixed);
    frame.centerOnOwner();
    return frame.runModal() != 0;
}

}
