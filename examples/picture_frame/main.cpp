// The picture frame example: writes its picture and layout file into a new
// temporary folder, shows the frame built from them and runs the main loop
// until the frame is closed.
#include "PictureFrame.h"

#include "korvo/Errors.h"
#include "korvo/StaticSetUp.h"
#include "korvo/System.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

int main()
{
    korvo::setUpStatics();
    std::string folder = (std::filesystem::temp_directory_path() / "picture-frame-XXXXXX").string();
    if (!mkdtemp(folder.data())) {
        std::perror("picture frame: no temporary folder");
        return EXIT_FAILURE;
    }
    int status = EXIT_SUCCESS;
    try {
        example::writePicture(folder);
        example::writeLayout(folder);
        const example::CExamplePackages packages;
        const korvo::P<korvo::IURI> folderURI =
            korvo::nativePathToURI(korvo::String::fromLatin1((folder + "/").c_str()));
        const korvo::P<korvo::gui::CFrameWindow> frame = example::buildPictureFrame(folderURI.get());
        frame->setVisible(true);
        korvo::requireSystem()->run();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "picture frame: %s\n", error.what());
        status = EXIT_FAILURE;
    }
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    return status;
}
