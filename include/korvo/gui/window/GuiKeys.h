// Keys under which the GUI toolkit and the window systems register and look
// up their factories. A window system registers one core factory per kind of
// window under "korvo.gui.Core" + kind + "Factory"; a front window looks its
// factory up under the same key.
#pragma once

namespace korvo::gui {

// Gives each factory key one shared spelling, so the code that registers a factory and the code
// that looks it up can name the same constant. A misspelt constant name fails to compile, while a
// misspelt literal would still build. The constants are plain pointers to text, so == between two
// of them compares addresses; compare the characters instead. Being inline, each is a single
// object across all sources that include the header.
inline constexpr const char* messageBoxFactoryKey = "korvo.gui.MessageBoxFactory";
inline constexpr const char* iconFactoryKey = "korvo.gui.IconFactory";
inline constexpr const char* folderDialogFactoryKey = "korvo.gui.FolderDialogFactory";
inline constexpr const char* fileDialogFactoryKey = "korvo.gui.FileDialogFactory";
inline constexpr const char* fontFactoryKey = "korvo.gui.FontFactory";
// Names the window system itself rather than a factory, hence no "Factory" at the end.
inline constexpr const char* windowSystemKey = "korvo.gui.WindowSystem";
// Follows the per-kind pattern although it stands with the general keys: the kind PopupMenu gives
// "korvo.gui.Core" + "PopupMenu" + "Factory".
inline constexpr const char* corePopupMenuFactoryKey = "korvo.gui.CorePopupMenuFactory";

inline constexpr const char* coreScrollPanelFactoryKey = "korvo.gui.CoreScrollPanelFactory";
inline constexpr const char* coreCanvasWindowFactoryKey = "korvo.gui.CoreCanvasWindowFactory";
inline constexpr const char* coreCheckTableViewFactoryKey = "korvo.gui.CoreCheckTableViewFactory";
inline constexpr const char* coreWindowMenuFactoryKey = "korvo.gui.CoreWindowMenuFactory";
inline constexpr const char* coreSubMenuFactoryKey = "korvo.gui.CoreSubMenuFactory";
inline constexpr const char* coreMenuSeparatorFactoryKey = "korvo.gui.CoreMenuSeparatorFactory";
inline constexpr const char* coreMenuItemFactoryKey = "korvo.gui.CoreMenuItemFactory";
inline constexpr const char* coreFrameWindowFactoryKey = "korvo.gui.CoreFrameWindowFactory";
inline constexpr const char* coreTextAreaFactoryKey = "korvo.gui.CoreTextAreaFactory";
inline constexpr const char* coreProgressBarFactoryKey = "korvo.gui.CoreProgressBarFactory";
inline constexpr const char* coreButtonFactoryKey = "korvo.gui.CoreButtonFactory";
// Separate from the plain frame window's key because this factory's create takes an
// IModalFrameWindow front and returns an ICoreModalFrameWindow, which adds runModal and endModal.
inline constexpr const char* coreModalFrameWindowFactoryKey = "korvo.gui.CoreModalFrameWindowFactory";
inline constexpr const char* coreTextFieldFactoryKey = "korvo.gui.CoreTextFieldFactory";
inline constexpr const char* coreEditFieldFactoryKey = "korvo.gui.CoreEditFieldFactory";
inline constexpr const char* coreSelectFieldFactoryKey = "korvo.gui.CoreSelectFieldFactory";
inline constexpr const char* coreEditAreaFactoryKey = "korvo.gui.CoreEditAreaFactory";
inline constexpr const char* coreTabViewFactoryKey = "korvo.gui.CoreTabViewFactory";
inline constexpr const char* coreImageDisplayFactoryKey = "korvo.gui.CoreImageDisplayFactory";
inline constexpr const char* coreCheckBoxFactoryKey = "korvo.gui.CoreCheckBoxFactory";
inline constexpr const char* coreSliderBarFactoryKey = "korvo.gui.CoreSliderBarFactory";
inline constexpr const char* coreDropListFactoryKey = "korvo.gui.CoreDropListFactory";
inline constexpr const char* coreImageButtonFactoryKey = "korvo.gui.CoreImageButtonFactory";
// ScrollTopPanel, ScrollContentPanel and ScrollPanel are three kinds with three keys, so each
// needs its own registration.
inline constexpr const char* coreScrollTopPanelFactoryKey = "korvo.gui.CoreScrollTopPanelFactory";
inline constexpr const char* coreScrollContentPanelFactoryKey = "korvo.gui.CoreScrollContentPanelFactory";
inline constexpr const char* coreTableViewFactoryKey = "korvo.gui.CoreTableViewFactory";

}
