/*
 * Defines the global keyboard manager pointer, which users test for null.
 */
#include "korvo/KeyboardManager.h"

namespace korvo {

P<IKeyboardManager> IKeyboardManager::global;

}
