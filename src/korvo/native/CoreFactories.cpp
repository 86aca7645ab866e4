// The native window system's factories, registered in the order of their
// kinds' keys. The kinds whose native cores are not built yet add theirs
// when they come; the three dialog factories are here from the start,
// because the package's start fetches them.
#include "korvo/gui/GuiKeys.h"
#include "korvo/native/Dialogs.h"
#include "korvo/native/NativeWindowSystem.h"

#include <utility>
#include <vector>

namespace korvo::gui::win32 {

void CWindowSystem::registerFactories()
{
    const std::vector<std::pair<const char*, P<IBase>>> factories{
        {fileDialogFactoryKey, adopt<IBase>(new CFileDialogFactory)},
        {folderDialogFactoryKey, adopt<IBase>(new CFolderDialogFactory)},
        {messageBoxFactoryKey, adopt<IBase>(new CMessageBoxFactory)},
    };
    for (const auto& [key, factory] : factories)
        addCoreWindowFactory(String::fromLatin1Literal(key), factory);
}

}
