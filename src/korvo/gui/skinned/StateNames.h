// The state names of each skin kind; a state's index is its position.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <vector>

namespace korvo::gui::skin {

class CStateNames {
public:
    CStateNames(std::initializer_list<const char*> names) : m_names(names) {}

    int32_t getCount() const { return static_cast<int32_t>(m_names.size()); }
    // -1 when the kind has no state of that name.
    int32_t indexOf(std::string_view name) const;

    static const CStateNames button;
    static const CStateNames sliderPart;
    static const CStateNames checkBox;
    static const CStateNames activeField;
    static const CStateNames tab;

private:
    std::vector<const char*> m_names;
};

}
