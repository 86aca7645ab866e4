// A real system service as the global one and a temporary folder, for tests
// of disk file objects.
#pragma once

#include "korvo/windows/DiskFileEntry.h"
#include "korvo/windows/System.h"
#include "support/ScopedMutexFactory.h"
#include "support/StringText.h"
#include "support/TemporaryFolder.h"
#include "support/TestSystem.h"

#include <string>

namespace testsupport {

// Sets the disk files' icon lookup while it lives (the shell objects may have
// installed theirs); the old one comes back afterwards.
class ScopedDiskFileIconLookup {
public:
    explicit ScopedDiskFileIconLookup(korvo::win32::FDiskFileIconLookup lookup)
        : m_saved(korvo::win32::setDiskFileIconLookup(lookup))
    {
    }
    ~ScopedDiskFileIconLookup() { korvo::win32::setDiskFileIconLookup(m_saved); }
    ScopedDiskFileIconLookup(const ScopedDiskFileIconLookup&) = delete;
    ScopedDiskFileIconLookup& operator=(const ScopedDiskFileIconLookup&) = delete;

private:
    korvo::win32::FDiskFileIconLookup m_saved;
};

class DiskFileFixture {
public:
    korvo::P<korvo::IURI> uriOf(const std::string& path) { return system->nativePathToURI(fromUtf8(path)); }

    ScopedDiskFileIconLookup noIconLookup{nullptr};
    ScopedMutexFactory mutexFactory;
    korvo::P<korvo::win32::CSystem> system = korvo::adopt(new korvo::win32::CSystem);
    ScopedGlobalSystem globalSystem{system};
    TemporaryFolder folder;
};

}
