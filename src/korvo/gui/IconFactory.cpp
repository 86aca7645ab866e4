/*
 * Defines the global pointer to the icon factory.
 */
#include "korvo/gui/IconFactory.h"

namespace korvo::gui {

P<IIconFactory> iconFactory;

}
