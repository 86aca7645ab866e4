/*
 * Holds the shared reference through which the program reaches its application object.
 */
#include "lumivex/shell/App.h"

namespace lvx {

korvo::P<IApp> IApp::global;

}
