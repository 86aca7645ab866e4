/*
 * Lists a skin's layout folder and loads its XML files into the GUI builder, leaving out include
 * files.
 */
#include "lumivex/program/LayoutFiles.h"

#include "korvo/FileSystem.h"
#include "korvo/FileSystemManager.h"

#include <vector>

namespace lvx {

namespace {

bool endsWith(const korvo::String& text, const char* suffix)
{
    const korvo::String tail = korvo::String::fromLatin1(suffix);
    // The length test keeps the start index from going negative for names shorter than the suffix.
    return text.length() >= tail.length()
        && text.substring(text.length() - tail.length(), text.length()).equals(tail);
}

}

void loadLayoutFiles(korvo::gui::IGUIBuilder& builder, korvo::IURI& layoutFolder)
{
    builder.setBaseURI(&layoutFolder);
    std::vector<korvo::String> names;
    const korvo::P<korvo::IFileObjectCursor> cursor =
        korvo::IFileSystemManager::global->getFolderCursor(&layoutFolder);
    while (cursor->next()) {
        const korvo::String name = cursor->getName();
        // "a.inc.xml" also ends in ".xml", hence the second test.
        if (cursor->isFile() && endsWith(name, ".xml") && !endsWith(name, ".inc.xml"))
            names.push_back(name);
    }
    // Bare names suffice because the base was set above.
    for (const korvo::String& name : names)
        builder.loadFile(korvo::makeURI(name).get());
}

}
