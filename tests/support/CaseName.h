// Names the cases of a parameterised test after the `name` field of their
// parameter: INSTANTIATE_TEST_SUITE_P(Table, Suite, values, SCaseName()).
#pragma once

#include <gtest/gtest.h>

#include <string>

namespace testsupport {

struct SCaseName {
    template <class Case>
    std::string operator()(const testing::TestParamInfo<Case>& test) const
    {
        return test.param.name;
    }
};

}
