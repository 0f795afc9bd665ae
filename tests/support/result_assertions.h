#pragma once
// Asserting on a platform::Result: ASSERT_TRUE(succeeded(call())) shows the failure's message
// when the call failed, and ASSERT_TRUE(failed(call())) the value's absence of one.

#include <gtest/gtest.h>

#include "platform/result.h"

namespace test_support {

template <class T, class Cause>
testing::AssertionResult succeeded(const platform::Result<T, Cause>& result) {
    if (result) {
        return testing::AssertionSuccess();
    }
    return testing::AssertionFailure()
           << "failed: " << result.failure().message << " (errno " << result.failure().errorNumber << ")";
}

/// The errno a call failed with; 0 when it succeeded (or failed without one).
template <class T, class Cause>
int errorNumberOf(const platform::Result<T, Cause>& result) {
    return result ? 0 : result.failure().errorNumber;
}

}  // namespace test_support
