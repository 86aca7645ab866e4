/*
 * Finds pictures by id in two folders and remembers the outcome. findImage asks the cache first;
 * on a miss loadFirstOf probes the program folder and then the skin folder, and a hit in the
 * second replaces one in the first. getImage builds on findImage and turns a null answer into an
 * exception.
 */
#include "lumivex/program/NamedImages.h"

#include "korvo/Errors.h"
#include "korvo/Log.h"
#include "korvo/System.h"
#include "korvo/gui/image/ImageManager.h"

namespace lvx {

namespace {

constexpr const char* extensions[] = {".png", ".jpeg", ".tga", ".jng"};

}

CNamedImages::CNamedImages(korvo::P<korvo::IURI> programFolder, korvo::P<korvo::IURI> skinFolder)
    : m_programFolder(std::move(programFolder))
    , m_skinFolder(std::move(skinFolder))
{
}

korvo::P<korvo::gui::IImage> CNamedImages::findImage(const korvo::String& id)
{
    korvo::P<korvo::gui::IImage> image;
    // A hit may carry a null image: misses are stored too, so a missing picture costs no second
    // search of the folders.
    if (!m_cache.get(id, image)) {
        image = loadFirstOf(korvo::prependLatin1("images/", id), *m_programFolder);
        if (korvo::P<korvo::gui::IImage> skinImage = loadFirstOf(id, *m_skinFolder))
            image = skinImage;
        // An exception from loading skips this line, so such an id is searched again on the next
        // call.
        m_cache.put(id, image);
    }
    // Stands outside the cache branch, so each request for a missing picture warns again, not just
    // the first.
    if (!image) {
        korvo::String text = korvo::String::fromLatin1("Could not load image '");
        text.append(id);
        text.appendLatin1("'.");
        if (const korvo::P<korvo::ILogManager> log = korvo::ILogManager::global)
            log->warning(korvo::String::fromLatin1("lvx"), text);
    }
    return image;
}

korvo::P<korvo::gui::IImage> CNamedImages::getImage(const korvo::String& id)
{
    korvo::P<korvo::gui::IImage> image = findImage(id);
    if (!image) {
        throw korvo::CError(korvo::String::fromLatin1("The image with the id '%ID%' was not found.")
                                .replace(korvo::String::fromLatin1("%ID%"), id));
    }
    return image;
}

korvo::P<korvo::gui::IImage> CNamedImages::loadFirstOf(const korvo::String& path, const korvo::IURI& folder)
{
    for (const char* extension : extensions) {
        const korvo::P<korvo::IURI> uri =
            korvo::createRelativeURI(*korvo::makeURI(korvo::concatLatin1(path, extension)), folder);
        if (korvo::ISystem::global->fileExists(uri.get()))
            return korvo::gui::mustLoadImage(uri.get(), nullptr, false);
    }
    return nullptr;
}

}
