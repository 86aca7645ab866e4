// The description of the error a call throws, for tests of failures.
#pragma once

#include "korvo/Errors.h"
#include "support/StringText.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>

namespace testsupport {

// The description of the error the call throws as T; fails when it throws
// nothing or something else.
template <class T>
std::string errorText(const std::function<void()>& call)
{
    try {
        call();
    } catch (const T& error) {
        return utf8(error.getDescription());
    } catch (const korvo::CException& error) {
        ADD_FAILURE() << "another error: " << utf8(error.getDescription());
        return {};
    }
    ADD_FAILURE() << "nothing thrown";
    return {};
}

}
