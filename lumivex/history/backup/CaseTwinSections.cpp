/*
 * Finds the pictures in one folder whose ini section names match a given picture's in everything
 * but ASCII case. Names are escaped first and compared afterwards, so the comparison sees them as
 * sections spell them.
 */
#include "lumivex/history/backup/CaseTwinSections.h"

#include "lumivex/history/backup/FileSystemAccess.h"
#include "lumivex/util/IniFileTools.h"

#include "korvo/FileSystem.h"

#include <algorithm>
#include <string_view>

namespace lvx {

namespace {

bool sectionNamesEqualIgnoringCase(std::string_view a, std::string_view b)
{
    // Folds only A to Z, whatever the locale. The size check comes first because std::equal would
    // otherwise read past the end of a shorter b.
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    return a.size() == b.size()
        && std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) { return lower(x) == lower(y); });
}

}

std::string iniSectionNameOf(const korvo::String& pictureName)
{
    const korvo::String bytes = CIniFileTools::escapeName(pictureName).toLatin1();
    return {reinterpret_cast<const char*>(bytes->getData()), static_cast<size_t>(bytes->byteLength())};
}

std::vector<std::string> caseTwinSectionsOf(const korvo::IURI& picture)
{
    const std::string own = iniSectionNameOf(picture.getFileName());
    std::vector<std::string> twins;
    const korvo::P<korvo::IFileObjectCursor> cursor =
        requireFileSystem()->getFolderCursor(picture.getFolderURI().get());
    while (cursor && cursor->next()) {
        std::string name = iniSectionNameOf(cursor->getName());
        // The identical name is the picture itself and is no twin.
        if (name != own && sectionNamesEqualIgnoringCase(name, own))
            twins.push_back(std::move(name));
    }
    return twins;
}

}
