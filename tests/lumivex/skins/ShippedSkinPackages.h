// The framework as the program starts it for its skins: the platform, the
// toolkit, the PNG loader, the native and the skinned window systems. While
// an object lives the packages run; useSkin makes one of the shipped skins
// (the build's copy, LUMIVEX_SKINS_FOLDER) the current skin package.
#pragma once

#include "korvo/PackageManager.h"
#include "korvo/System.h"
#include "korvo/URI.h"
#include "korvo/gui/builder/GUIBuilder.h"
#include "korvo/gui/skinned/SkinManager.h"
#include "korvo/gui/skinned/SkinPackage.h"
#include "lumivex/program/ProgramEntry.h"
#include "support/StringText.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace lvxskintest {

class CShippedSkinPackages {
public:
    CShippedSkinPackages()
    {
        korvo::initialize();
        lvx::addProgramPackages();
        korvo::IPackageManager::global->startAllPackages();
    }
    ~CShippedSkinPackages()
    {
        korvo::IPackageManager::global->stopAllPackages();
        korvo::IPackageManager::global = nullptr;
    }
    CShippedSkinPackages(const CShippedSkinPackages&) = delete;
    CShippedSkinPackages& operator=(const CShippedSkinPackages&) = delete;

    // The folder of a shipped skin, or a path inside it ("layout/").
    static korvo::P<korvo::IURI> skinFolderURI(const std::string& skinName, const std::string& inside = "")
    {
        const std::string path = std::string(LUMIVEX_SKINS_FOLDER) + "/" + skinName + "/" + inside;
        return korvo::nativePathToURI(testsupport::fromUtf8(path));
    }

    // The main layout files of the skin: every ".xml" file but the included
    // ".inc.xml" ones, in name order.
    static std::vector<std::string> layoutFileNames(const std::string& skinName)
    {
        std::vector<std::string> names;
        const std::filesystem::path folder = std::filesystem::path(LUMIVEX_SKINS_FOLDER) / skinName / "layout";
        for (const auto& file : std::filesystem::directory_iterator(folder)) {
            const std::string name = file.path().filename().string();
            if (name.ends_with(".xml") && !name.ends_with(".inc.xml"))
                names.push_back(name);
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    // The builder with the skin's layout folder as its base and its main
    // layout files loaded, as the program loads them.
    static void loadLayouts(korvo::gui::IGUIBuilder& builder, const std::string& skinName)
    {
        builder.setBaseURI(skinFolderURI(skinName, "layout/").get());
        for (const std::string& name : layoutFileNames(skinName))
            builder.loadFile(korvo::makeURI(testsupport::fromUtf8(name)).get());
    }

    // Reads the skin's description and makes it the current skin package.
    static void useSkin(const std::string& skinName)
    {
        const korvo::P<korvo::gui::skin::CSkinPackageInfo> info =
            korvo::adopt(new korvo::gui::skin::CSkinPackageInfo);
        korvo::gui::skin::loadSkinPackageInfo(*info, *skinFolderURI(skinName));
        korvo::gui::skin::ISkinManager::global->setSkinPackage(info->loadPackage().get());
    }
};

}
