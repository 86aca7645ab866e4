/*
 * Defines the global pointer to the file dialog factory, null until assigned.
 */
#include "korvo/gui/window/FileDialog.h"

namespace korvo::gui {

P<IFileDialogFactory> fileDialogFactory;

}
