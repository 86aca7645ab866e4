/*
 * Loads a skin package from the folder that holds its description, in two independent steps that
 * each parse the description anew. One fills an info object from the skininfo element alone; the
 * other, reached through the info's loadPackage, builds the package and lets the reader fill its
 * skin sets.
 */
#include "SkinPackageReader.h"

#include "korvo/Errors.h"

namespace korvo::gui::skin {

void loadSkinPackageInfo(CSkinPackageInfo& info, const IURI& folderURI)
{
    info.m_uri = folderURI.clone();
    const CSkinDescription description(folderURI);
    info.m_fileName = description.getFileName();
    const TiXmlElement& infoElement = description.requireChild(description.getPackageElement(), "skininfo");
    info.m_name = description.requireText(infoElement, "name");
    info.m_version = CSkinDescription::text(infoElement, "version");
    info.m_copyright = CSkinDescription::text(infoElement, "copyright");
    info.m_author = CSkinDescription::text(infoElement, "author");
    info.m_website = CSkinDescription::text(infoElement, "website");
    const String image = CSkinDescription::text(infoElement, "image");
    if (image.isNull())
        return;
    // Text that makes no URI and text that fails to resolve both end as an invalid image
    // attribute, reported against the skininfo element.
    try {
        P<IURI> imageURI = createURI(image);
        imageURI->resolve(*info.m_uri);
        info.m_image = imageURI;
    } catch (const CException&) {
        description.throwInvalidAttribute(infoElement, "image");
    }
}

P<ISkinPackage> CSkinPackageInfo::loadPackage() const
{
    return loadSkinPackage(*this);
}

CSkinPackage::CSkinPackage() : m_skinSets(0.8, 2.0), m_animationCache(adopt(new CAnimationCache))
{
}

PC<ISkinSet> CSkinPackage::getSkinSet(const String& id) const
{
    // A null result means the id is unknown; readSkinSet relies on that to detect duplicates.
    PC<ISkinSet> set;
    m_skinSets.get(id, set);
    return set;
}

P<ISkinPackage> loadSkinPackage(const ISkinPackageInfo& info)
{
    const P<CSkinPackage> package = adopt(new CSkinPackage);
    const P<IURI> folderURI = info.getURI();
    if (!folderURI)
        throw CInvalidArgError(String::fromLatin1Literal("info without URI"),
                               String::fromLatin1Literal("loadSkinPackage"));
    package->m_info = PC<ISkinPackageInfo>(&info);
    package->m_animationCache->setBaseURI(folderURI.get());
    const CSkinDescription description(*folderURI);
    package->m_fileName = description.getFileName();
    // An error thrown here drops the partly filled package, so the caller gets a complete one or
    // none.
    CSkinPackageReader(*package, description).readPackage();
    return package;
}

}
