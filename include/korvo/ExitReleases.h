// Releases run when the process exits, in the reverse order of their
// registration. Register a release only once its object is complete, so that
// the object goes before whatever it was built from. May be called from any
// thread; the releases run on the exiting thread.
#pragma once

namespace korvo {

void registerReleaseAtExit(void (*release)(void*), void* context);

// Takes back the latest registration of this release and context that has not
// run yet; false when there is none. For objects that go before the process ends.
bool cancelReleaseAtExit(void (*release)(void*), void* context);

}
