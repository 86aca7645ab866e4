/*
 * Loads animations by asking the registered IAnimationLoader objects through the search in
 * LoaderChain.h. The load methods answer null when no loader knows the format, and the mustLoad
 * methods turn that null into CFileFormatNotSupportedError. The free functions go through the
 * shared animationManager pointer, which has to be set before they are used.
 */
#include "korvo/gui/image/AnimationManager.h"

#include "LoaderChain.h"

#include "korvo/Errors.h"
#include "korvo/StringLocalizer.h"
#include "korvo/gui/image/RequiredArgument.h"

namespace korvo::gui {

P<IAnimationManager> animationManager;

CAnimationManager::CAnimationManager() : m_loaders(newArrayObject())
{
}

// The lambda reads from source, not from stream: the search may have put a wrapper around the
// stream so that it can be rewound between loaders.
P<IAnimation> CAnimationManager::loadAnimation(IInStream* stream, const IValueList* options, bool flag)
{
    requireArgument(stream, "stream", "CAnimationManager::loadAnimation");
    return askLoadersOnStream<IAnimationLoader, IAnimation>(
        *m_loaders, stream,
        [&](IAnimationLoader& loader, IInStream* source) { return loader.loadAnimation(source, options, flag); });
}

// A URI needs no rewinding, so each loader simply gets the same URI and opens it in its own way.
P<IAnimation> CAnimationManager::loadAnimation(IURI* uri, const IValueList* options, bool flag)
{
    requireArgument(uri, "URI", "CAnimationManager::loadAnimation");
    return askLoaders<IAnimationLoader, IAnimation>(
        *m_loaders, [&](IAnimationLoader& loader) { return loader.loadAnimation(uri, options, flag); });
}

P<IAnimation> CAnimationManager::mustLoadAnimation(IInStream* stream, const IValueList* options, bool flag)
{
    if (P<IAnimation> animation = loadAnimation(stream, options, flag))
        return animation;
    // stream can be used here because loadAnimation has already put it through requireArgument.
    throw CFileFormatNotSupportedError(stream->getURI().get());
}

P<IAnimation> CAnimationManager::mustLoadAnimation(IURI* uri, const IValueList* options, bool flag)
{
    if (P<IAnimation> animation = loadAnimation(uri, options, flag))
        return animation;
    throw CFileFormatNotSupportedError(uri);
}

// A loader added later is asked earlier, so it can take over formats that an earlier one also
// reads.
void CAnimationManager::addLoader(P<IAnimationLoader> loader)
{
    requireArgument(loader.get(), "loader", "CAnimationManager::addLoader");
    m_loaders->add(P<IBase>(std::move(loader)));
}

bool CAnimationManager::removeLoader(const IAnimationLoader* loader)
{
    return m_loaders->remove(loader);
}

P<IAnimationManager> getAnimationManager()
{
    // The local pointer holds the manager that was tested, so the one returned is the same even if
    // the shared pointer is changed in between.
    P<IAnimationManager> manager = animationManager;
    if (!manager)
        throw CError(
            localize(String::fromLatin1Literal("korvo.gui.animationManagerMissing"),
                     String::fromLatin1Literal("Animations cannot be loaded before the GUI package starts.")));
    return manager;
}

P<IAnimation> mustLoadAnimation(IURI* uri, const IValueList* options, bool flag)
{
    return getAnimationManager()->mustLoadAnimation(uri, options, flag);
}

}
