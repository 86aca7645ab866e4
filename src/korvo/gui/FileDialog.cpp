/*
 * Defines the global pointer to the file dialog factory.
 */
#include "korvo/gui/FileDialog.h"

namespace korvo::gui {

P<IFileDialogFactory> fileDialogFactory;

}
