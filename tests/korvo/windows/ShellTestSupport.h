// Shared pieces of the shell and special-folder tests: a private home with
// its XDG folders and registry, text conversions and a system service
// installed as the global one.
#pragma once

#include "korvo/windows/System.h"
#include "support/PrivateHome.h"
#include "support/ScopedMutexFactory.h"
#include "support/StringText.h"
#include "support/TestSystem.h"

namespace shelltest {

using testsupport::fromUtf8;
using testsupport::textOf;
using testsupport::utf8;

// A real system service as the global one, over a private home folder whose
// XDG folders and registry live in a temporary folder.
class CShellFixture : protected testsupport::PrivateHome {
public:
    CShellFixture() { environment.set("KORVO_REGISTRY_DIR", home + "/registry"); }

    testsupport::ScopedMutexFactory mutexFactory;
    korvo::P<korvo::win32::CSystem> system = korvo::adopt(new korvo::win32::CSystem);
    testsupport::ScopedGlobalSystem globalSystem{system};
};

}
