/*
 * Hands out a shared encoding object for each supported encoding, obtained through getSingleton
 * from a holder static to its accessor.
 */
#include "korvo/CharEncodings.h"
#include "korvo/Singleton.h"

namespace korvo {

namespace {

// The holder type names only ICharEncoding, not the concrete class, so each accessor passes a
// holder of its own; one used for two encodings would mix them up.
template <class TEncoding>
const P<ICharEncoding>& sharedEncoding(TSingletonHolder<ICharEncoding>& holder)
{
    return getSingleton(holder, [] { return P<ICharEncoding>(adopt(new TEncoding)); });
}

}

const P<ICharEncoding>& latin1Encoding()
{
    static TSingletonHolder<ICharEncoding> holder;
    return sharedEncoding<CLatin1CharEncoding>(holder);
}

const P<ICharEncoding>& codePageEncoding()
{
    static TSingletonHolder<ICharEncoding> holder;
    return sharedEncoding<CCPCharEncoding>(holder);
}

const P<ICharEncoding>& utf8Encoding()
{
    static TSingletonHolder<ICharEncoding> holder;
    return sharedEncoding<CUTF8CharEncoding>(holder);
}

const P<ICharEncoding>& utf16Encoding()
{
    static TSingletonHolder<ICharEncoding> holder;
    return sharedEncoding<CUTF16CharEncoding>(holder);
}

const P<ICharEncoding>& utf32Encoding()
{
    static TSingletonHolder<ICharEncoding> holder;
    return sharedEncoding<CUTF32CharEncoding>(holder);
}

}
