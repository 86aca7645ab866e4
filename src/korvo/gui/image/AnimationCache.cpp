/*
 * Keeps loaded animations by the text of their resolved address, so that a repeated request
 * returns the same object. Misses go through the shared animation manager.
 */
#include "korvo/gui/image/AnimationCache.h"

#include "korvo/gui/image/AnimationManager.h"
#include "korvo/gui/image/RequiredArgument.h"

namespace korvo::gui {

CAnimationCache::CAnimationCache() : m_animations(0.8, 2.0)
{
}

void CAnimationCache::setBaseURI(const IURI* uri)
{
    m_baseURI = uri ? uri->clone() : nullptr;
}

P<IAnimation> CAnimationCache::getAnimation(const IURI* uri)
{
    // The address is resolved on a clone, leaving the caller's URI as it was. The key is taken
    // after resolving, so a relative address asked under another base URI gets an entry of its
    // own.
    P<IURI> address = requireArgument(uri, "URI", "CAnimationCache::getAnimation").clone();
    if (address->isRelative() && m_baseURI)
        address->resolve(*m_baseURI);
    const String key = address->toString();
    P<IAnimation> animation;
    if (m_animations.get(key, animation) && animation)
        return animation;
    animation = mustLoadAnimation(address.get(), nullptr, true);
    // A failed load throws before this line, so it leaves no entry and the next request tries
    // again.
    m_animations.put(key, animation);
    return animation;
}

}
