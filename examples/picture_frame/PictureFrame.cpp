// Building the example's frame with the GUI builder, and the packages the
// example starts.
#include "PictureFrame.h"

#include "korvo/Cast.h"
#include "korvo/PackageManager.h"
#include "korvo/gui/GUIPackage.h"
#include "korvo/gui/builder/CGUIBuilder.h"
#include "korvo/gui/mng/MNGPackage.h"
#include "korvo/gui/native/NativePackage.h"
#include "korvo/windows/PlatformPackage.h"

namespace example {

korvo::P<korvo::gui::CFrameWindow> buildPictureFrame(korvo::IURI* folder)
{
    // The layout file and the picture inside it are given by bare file names, so the folder is set
    // as the base before anything is loaded.
    const korvo::P<korvo::gui::CGUIBuilder> builder = korvo::adopt(new korvo::gui::CGUIBuilder);
    builder->setBaseURI(folder);
    builder->loadFile(korvo::makeURI(korvo::String::fromLatin1(layoutFileName)).get());
    // This ID must match the frame's id in the layout file.
    const korvo::P<korvo::gui::IWindow> built = builder->buildComponent(korvo::String::fromLatin1Literal("main"),
                                                                        nullptr, korvo::PFrail<korvo::IValueList>());
    korvo::P<korvo::gui::CFrameWindow> frame = korvo::mustCast<korvo::gui::CFrameWindow>(built.get());
    // The order matters: the layout works on the size just set, and centring needs the final size.
    frame->setSize(korvo::CSize{frameWidth, frameHeight});
    frame->doLayout();
    frame->centerOn(nullptr);
    return frame;
}

CExamplePackages::CExamplePackages()
{
    // Runs before the global package manager is read on the next line.
    korvo::initialize();
    const korvo::P<korvo::IPackageManager> manager = korvo::IPackageManager::global;
    manager->addPackage(korvo::adopt<korvo::IPackage>(new korvo::win32::CPackage));
    manager->addPackage(korvo::adopt<korvo::IPackage>(new korvo::gui::CPackage));
    manager->addPackage(korvo::adopt<korvo::IPackage>(new korvo::gui::format::mng::CPackage));
    manager->addPackage(korvo::adopt<korvo::IPackage>(new korvo::gui::win32::CPackage));
    // Packages are started together, only once all four have been added.
    manager->startAllPackages();
}

CExamplePackages::~CExamplePackages()
{
    // Stopping goes through the global manager, so the pointer is cleared only afterwards.
    korvo::IPackageManager::global->stopAllPackages();
    korvo::IPackageManager::global = nullptr;
}

}
