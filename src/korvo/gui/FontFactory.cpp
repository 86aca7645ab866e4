/*
 * Defines the global pointer to the font factory.
 */
#include "korvo/gui/FontFactory.h"

namespace korvo::gui {

P<IFontFactory> fontFactory;

}
