// Skin packages: a folder with the description "skin.xml" and the pictures
// it names. The info reads only the description's skininfo element; the
// package reads the skin sets into the skin model. Every error of the
// description is a CParseError naming the file and the line.
#pragma once

#include "korvo/Object.h"
#include "korvo/P.h"
#include "korvo/SimpleHashTable.h"
#include "korvo/String.h"
#include "korvo/URI.h"
#include "korvo/gui/image/AnimationCache.h"
#include "korvo/gui/skinned/Skin.h"

namespace korvo::gui::skin {

class ISkinPackage;

class ISkinPackageInfo : public virtual IBase {
public:
    virtual P<IURI> getURI() const = 0;
    virtual String getName() const = 0;
    virtual String getCopyright() const = 0;
    virtual String getVersion() const = 0;
    virtual String getAuthor() const = 0;
    virtual String getWebsite() const = 0;
    // The preview picture, null when the description names none.
    virtual P<IURI> getImage() const = 0;
    // Reads the description again into a new, independent package.
    virtual P<ISkinPackage> loadPackage() const = 0;
};

class ISkinPackage : public virtual IBase {
public:
    virtual PC<ISkinPackageInfo> getInfo() const = 0;
    // Null when the package has no set of that id.
    virtual PC<ISkinSet> getSkinSet(const String& id) const = 0;
};

// What both readers share: the file name of the description for messages.
class CSkinPackageBase : public CObject {
public:
    const String& getFileName() const { return m_fileName; }

protected:
    String m_fileName = String::emptyUTF8();
};

class CSkinPackageInfo : public CSkinPackageBase, public ISkinPackageInfo {
public:
    P<IURI> getURI() const override { return m_uri; }
    String getName() const override { return m_name; }
    String getCopyright() const override { return m_copyright; }
    String getVersion() const override { return m_version; }
    String getAuthor() const override { return m_author; }
    String getWebsite() const override { return m_website; }
    P<IURI> getImage() const override { return m_image; }
    P<ISkinPackage> loadPackage() const override;

private:
    friend void loadSkinPackageInfo(CSkinPackageInfo& info, const IURI& folderURI);

    P<IURI> m_uri;
    String m_name = String::emptyUTF8();
    String m_copyright = String::emptyUTF8();
    String m_version = String::emptyUTF8();
    String m_author = String::emptyUTF8();
    String m_website = String::emptyUTF8();
    P<IURI> m_image;
};

class CSkinPackage : public CSkinPackageBase, public ISkinPackage {
public:
    CSkinPackage();

    PC<ISkinPackageInfo> getInfo() const override { return m_info; }
    PC<ISkinSet> getSkinSet(const String& id) const override;

private:
    friend class CSkinPackageReader;
    friend P<ISkinPackage> loadSkinPackage(const ISkinPackageInfo& info);

    PC<ISkinPackageInfo> m_info;
    TSimpleHashTable<String, PC<ISkinSet>> m_skinSets;
    P<CAnimationCache> m_animationCache;
};

// Fills the info from the "skin.xml" of the folder. A missing file gives the
// stream manager's error; everything wrong inside it a CParseError.
void loadSkinPackageInfo(CSkinPackageInfo& info, const IURI& folderURI);

// A new package read from the description of the info's folder. Picture
// load errors pass out unchanged.
P<ISkinPackage> loadSkinPackage(const ISkinPackageInfo& info);

}
