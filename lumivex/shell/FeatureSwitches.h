// The numbers of the program's feature switches (IApp::isFeatureEnabled),
// named after what each gates.
#pragma once

#include <cstdint>

namespace lvx::feature {

// The red-eye tool: its module, menu item, button and panel.
inline constexpr uint32_t redEyeTool = 0;
// Changing and restoring the backup database's folder.
inline constexpr uint32_t databaseFolderCommands = 1;
// The "Open with" registration of the picture types.
inline constexpr uint32_t fileTypeRegistration = 2;
// The effects tool: its module, menu, button and panel.
inline constexpr uint32_t effectsTool = 3;
// The colour-correction tool; without it the embedded colour-tune controls.
inline constexpr uint32_t colorTuneTool = 4;
// The menu item that opens the skin dialog.
inline constexpr uint32_t appearanceMenuItem = 5;
inline constexpr uint32_t zoomButtons = 6;
inline constexpr uint32_t printButton = 7;
// The shared pictures folder's own sub-folder as the first folder shown.
inline constexpr uint32_t sharedPicturesSubFolder = 8;
// The command line at start and the one a second start hands over.
inline constexpr uint32_t commandLine = 9;
// The "Undo" menu item and the switching of the tool panels.
inline constexpr uint32_t undoMenuAndToolSwitching = 10;
// The portal export; the only switch that is off.
inline constexpr uint32_t portalExport = 11;
// The last switch that is on.
inline constexpr uint32_t lastEnabled = undoMenuAndToolSwitching;

}
