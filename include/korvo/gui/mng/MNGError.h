// The error of a libmng decoder: the title "MNG Error", libmng's last error
// text as the description ("Unspecified error" when libmng gave none) and
// libmng's return code.
#pragma once

#include "korvo/Errors.h"

#include <cstdint>

namespace korvo::gui::format::mng {

class CMNGError : public CError {
public:
    CMNGError(int32_t code, const String& text);
    P<CException> clone() const override;

    int32_t getCode() const { return m_code; }

private:
    int32_t m_code;
};

}
