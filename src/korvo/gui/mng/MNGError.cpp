/*
 * An error that carries a numeric code beside its text and clones as a copy.
 */
#include "korvo/gui/mng/MNGError.h"

namespace korvo::gui::format::mng {

CMNGError::CMNGError(int32_t code, const String& text)
    : CError(text, String::fromLatin1Literal("MNG Error"))
    , m_code(code)
{
}

P<CException> CMNGError::clone() const
{
    return adopt<CException>(new CMNGError(*this));
}

}
