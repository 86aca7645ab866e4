// The native window system's 29 factories, made and then registered in the
// order of their kinds' keys, except that the window-menu factory is made
// before the popup-menu factory.
#include "korvo/gui/native/CoreModalFrameWindow.h"
#include "korvo/gui/native/Dialogs.h"
#include "korvo/gui/native/NativeWindowSystem.h"
#include "korvo/gui/native/controls/CoreButton.h"
#include "korvo/gui/native/controls/CoreCanvasWindow.h"
#include "korvo/gui/native/controls/CoreCheckBox.h"
#include "korvo/gui/native/controls/CoreDropList.h"
#include "korvo/gui/native/controls/CoreEditArea.h"
#include "korvo/gui/native/controls/CoreImageButton.h"
#include "korvo/gui/native/controls/CoreImageDisplay.h"
#include "korvo/gui/native/controls/CoreMenus.h"
#include "korvo/gui/native/controls/CoreProgressBar.h"
#include "korvo/gui/native/controls/CoreScrollPanel.h"
#include "korvo/gui/native/controls/CoreScrollSubPanels.h"
#include "korvo/gui/native/controls/CoreSliderBar.h"
#include "korvo/gui/native/controls/CoreTabView.h"
#include "korvo/gui/native/controls/CoreTableView.h"
#include "korvo/gui/native/controls/CoreTextArea.h"
#include "korvo/gui/native/controls/CoreTextField.h"
#include "korvo/gui/window/GuiKeys.h"

#include <utility>
#include <vector>

namespace korvo::gui::win32 {

// Works in two passes: the whole table of keys and factories is built first, and then each pair is
// registered. If making a factory throws, none has been registered yet. The factories for windows
// and controls receive this window system, while those for dialogs, message boxes and menus are
// constructed without it.
void CWindowSystem::registerFactories()
{
    // Made ahead of the table, whose last entry only copies this pointer. The factory therefore
    // exists before the others but is registered after them.
    const P<IBase> windowMenuFactory = adopt<IBase>(new CCoreWindowMenuFactory);
    // The entries of a braced list are evaluated from first to last, so the order of the lines is
    // the order in which the factories are made as well as registered. P<IBase> is the common type
    // that lets different factory classes share one vector. The keys are held as plain pointers
    // and not copied, so their text must last until the loop below has turned them into strings. A
    // new kind of factory needs its key and its object together in one entry here.
    const std::vector<std::pair<const char*, P<IBase>>> factories{
        {coreFrameWindowFactoryKey, adopt<IBase>(new CCoreFrameWindowFactory(this))},
        {coreModalFrameWindowFactoryKey, adopt<IBase>(new CCoreModalFrameWindowFactory(this))},
        {coreButtonFactoryKey, adopt<IBase>(new CCoreButtonFactory(this))},
        {coreImageButtonFactoryKey, adopt<IBase>(new CCoreImageButtonFactory(this))},
        {coreTextFieldFactoryKey, adopt<IBase>(new CCoreTextFieldFactory(this))},
        {coreTextAreaFactoryKey, adopt<IBase>(new CCoreTextAreaFactory(this))},
        {coreEditFieldFactoryKey, adopt<IBase>(new CCoreEditFieldFactory(this))},
        {coreEditAreaFactoryKey, adopt<IBase>(new CCoreEditAreaFactory(this))},
        {coreCanvasWindowFactoryKey, adopt<IBase>(new CCoreCanvasWindowFactory(this))},
        {coreImageDisplayFactoryKey, adopt<IBase>(new CCoreImageDisplayFactory(this))},
        {coreTableViewFactoryKey, adopt<IBase>(new CCoreTableViewFactory(this))},
        {coreCheckTableViewFactoryKey, adopt<IBase>(new CCoreCheckTableViewFactory(this))},
        {coreCheckBoxFactoryKey, adopt<IBase>(new CCoreCheckBoxFactory(this))},
        {coreScrollPanelFactoryKey, adopt<IBase>(new CCoreScrollPanelFactory(this))},
        {coreScrollContentPanelFactoryKey, adopt<IBase>(new CCoreScrollContentPanelFactory(this))},
        {coreScrollTopPanelFactoryKey, adopt<IBase>(new CCoreScrollTopPanelFactory(this))},
        {coreDropListFactoryKey, adopt<IBase>(new CCoreDropListFactory(this))},
        {coreProgressBarFactoryKey, adopt<IBase>(new CCoreProgressBarFactory(this))},
        {coreSliderBarFactoryKey, adopt<IBase>(new CCoreSliderBarFactory(this))},
        {fileDialogFactoryKey, adopt<IBase>(new CFileDialogFactory)},
        {folderDialogFactoryKey, adopt<IBase>(new CFolderDialogFactory)},
        {messageBoxFactoryKey, adopt<IBase>(new CMessageBoxFactory)},
        {coreSelectFieldFactoryKey, adopt<IBase>(new CCoreSelectFieldFactory(this))},
        {coreTabViewFactoryKey, adopt<IBase>(new CCoreTabViewFactory(this))},
        {coreMenuItemFactoryKey, adopt<IBase>(new CCoreMenuItemFactory)},
        {coreMenuSeparatorFactoryKey, adopt<IBase>(new CCoreMenuSeparatorFactory)},
        {coreSubMenuFactoryKey, adopt<IBase>(new CCoreSubMenuFactory)},
        {corePopupMenuFactoryKey, adopt<IBase>(new CCorePopupMenuFactory)},
        {coreWindowMenuFactoryKey, windowMenuFactory},
    };
    // Walks the table in order and turns each key into a String as it is registered. The
    // references held by the table end with this function, so from then on a factory lives by the
    // references held elsewhere.
    for (const auto& [key, factory] : factories)
        addCoreWindowFactory(String::fromLatin1Literal(key), factory);
}

}
