// The animations of one skin package, each loaded once.
//
// A relative URI is resolved against the base URI (the package's folder);
// the key of an animation is the text of the URI it was loaded from, so the
// relative name and the absolute URI of one file share an entry. Loading goes
// through mustLoadAnimation of the global animation manager; a load that
// throws leaves the cache as it was, and the error reaches the caller. Without
// a base URI a relative URI is loaded as it is, which the loaders refuse with
// their own errors. Changing the base keeps the cached animations.
//
// Lives with the skin package that made it; GUI thread only.
#pragma once

#include "korvo/Object.h"
#include "korvo/P.h"
#include "korvo/SimpleHashTable.h"
#include "korvo/String.h"
#include "korvo/URI.h"
#include "korvo/gui/image/Animation.h"

namespace korvo::gui {

class CAnimationCache : public CObject {
public:
    CAnimationCache();

    // Keeps a copy of the URI; null removes the base.
    void setBaseURI(const IURI* uri);
    // A null URI is CInvalidArgError.
    P<IAnimation> getAnimation(const IURI* uri);

private:
    P<IURI> m_baseURI;
    TSimpleHashTable<String, P<IAnimation>> m_animations;
};

}
