/*
 * Holds the shared icon factory pointer, which starts out null.
 */
#include "korvo/gui/draw/IconFactory.h"

namespace korvo::gui {

P<IIconFactory> iconFactory;

}
