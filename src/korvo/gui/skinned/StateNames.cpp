/*
 * Lists the state names of each kind of skin and finds a name's index by searching from the front.
 * The order within a list is therefore part of its meaning: "disabled" is 3 for a button but 2 for
 * an active field.
 */
#include "StateNames.h"

namespace korvo::gui::skin {

const CStateNames CStateNames::button{"normal", "hover", "down", "disabled"};
const CStateNames CStateNames::sliderPart{"normal", "hover", "drag", "disabled"};
const CStateNames CStateNames::checkBox{"checked_normal",   "checked_hover",   "checked_disabled",   "checking",
                                        "unchecked_normal", "unchecked_hover", "unchecked_disabled", "unchecking"};
const CStateNames CStateNames::activeField{"normal", "hover", "disabled"};
const CStateNames CStateNames::tab{"active_normal", "active_hover", "inactive_normal", "inactive_hover", "disabled"};

int32_t CStateNames::indexOf(std::string_view name) const
{
    for (size_t i = 0; i < m_names.size(); ++i) {
        if (name == m_names[i])
            return static_cast<int32_t>(i);
    }
    return -1;
}

}
