/*
 * Supplies a package that throws as soon as it is started, so a failing start can be provoked from
 * the environment.
 */
#include "lumivex/program/FailingStartPackage.h"

#include "korvo/Errors.h"
#include "korvo/PackageBase.h"

#include <cstdlib>

namespace lvx {

namespace {

class CFailingStartPackage : public korvo::CPackageBase {
public:
    explicit CFailingStartPackage(const korvo::String& description)
        : CPackageBase(korvo::String::fromLatin1Literal("lvx::failingStart"))
        , m_description(description)
    {
    }

protected:
    // The error carries the variable's text unchanged as its description.
    void onStart() override { throw korvo::CError(m_description); }

private:
    korvo::String m_description;
};

}

korvo::P<korvo::IPackage> makeFailingStartPackageIfRequested()
{
    const char* description = std::getenv("LUMIVEX_FAIL_PACKAGE_START");
    // Unset and empty both mean no package.
    if (!description || !*description)
        return nullptr;
    return korvo::adopt<korvo::IPackage>(new CFailingStartPackage(korvo::String::fromLatin1(description)));
}

}
