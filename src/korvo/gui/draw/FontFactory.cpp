/*
 * Holds the shared font factory pointer, which starts out null.
 */
#include "korvo/gui/draw/FontFactory.h"

namespace korvo::gui {

P<IFontFactory> fontFactory;

}
