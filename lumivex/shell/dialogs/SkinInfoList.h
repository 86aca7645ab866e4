// The installed skins: one entry per folder of the skins folder whose
// description reads and that has a "thumbnail.png", sorted by the skins'
// names ignoring case (equal names keep the folders' order). A skin is
// known to the settings by its folder name. GUI thread only.
#pragma once

#include "korvo/Object.h"
#include "korvo/P.h"
#include "korvo/String.h"
#include "korvo/URI.h"
#include "korvo/gui/skinned/SkinPackage.h"

#include <cstdint>
#include <initializer_list>
#include <vector>

namespace lvx {

class CSkinInfoList : public korvo::CObject {
public:
    // Lists the folders of the skins folder through the file-system
    // manager. A skin without a thumbnail is logged on the channel
    // "skinInfoList", one whose description fails through
    // IApp::logException; both are left out.
    explicit CSkinInfoList(const korvo::IURI& skinsFolder);

    int32_t getCount() const { return static_cast<int32_t>(m_skins.size()); }
    // 0 <= index < getCount().
    korvo::P<korvo::gui::skin::ISkinPackageInfo> getSkinInfo(int32_t index) const;
    // The last segment of the skin's package URI.
    korvo::String getFolderName(int32_t index) const;
    // "thumbnail.png" in the skin's folder.
    korvo::P<korvo::IURI> getThumbnailURI(int32_t index) const;
    // The skin whose folder has the name, else the first whose folder name
    // differs from it only in case; -1 when none does.
    int32_t indexOfFolderName(const korvo::String& folderName) const;
    // The folder name, as listed, of the first of the names that is listed
    // (ignoring case); the null string when none is.
    korvo::String firstListedOf(std::initializer_list<korvo::String> folderNames) const;

private:
    void addSkin(const korvo::IURI& folder);

    std::vector<korvo::P<korvo::gui::skin::ISkinPackageInfo>> m_skins;
};

}
