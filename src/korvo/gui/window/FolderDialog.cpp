/*
 * Defines the global pointer to the folder dialog factory, null until assigned.
 */
#include "korvo/gui/window/FolderDialog.h"

namespace korvo::gui {

P<IFolderDialogFactory> folderDialogFactory;

}
