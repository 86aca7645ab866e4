/*
 * Defines the global pointer to the folder dialog factory.
 */
#include "korvo/gui/FolderDialog.h"

namespace korvo::gui {

P<IFolderDialogFactory> folderDialogFactory;

}
