/*
 * Checks a result type that holds either a value or a failure with a message, an errno and, if the
 * caller wants one, a typed cause. Two small helpers form a call chain, so that a failure made in
 * the inner one is seen through the outer one's different value type. The rest covers move-only
 * values, results without a value, and the stop on reading the side that is not held.
 */
#include "platform/result.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <memory>
#include <string>

namespace {

enum class LockCause { HELD_ELSEWHERE, FAILED };

platform::Result<int> half(int n) {
    if (n % 2 != 0) {
        return platform::fail("odd", EDOM);
    }
    return n / 2;
}

// A failure passes up through a caller of another value type without being rebuilt.
platform::Result<std::string> halfText(int n) {
    // Not const, so that the failure can be moved out below.
    auto h = half(n);
    if (!h) {
        return std::move(h).failure();
    }
    return std::to_string(*h);
}

TEST(Result, HoldsTheValueOrTheFailureWithItsErrno) {
    // 8 is halved to 4 and becomes the text "4"; 7 is odd, so the inner call's failure comes out.
    const auto even = halfText(8);
    ASSERT_TRUE(even.ok());
    EXPECT_EQ(*even, "4");
    EXPECT_EQ(even->size(), 1u);
    EXPECT_EQ(even.message(), "");

    const auto odd = halfText(7);
    ASSERT_FALSE(odd);
    EXPECT_EQ(odd.failure().message, "odd");
    EXPECT_EQ(odd.failure().errorNumber, EDOM);
    EXPECT_EQ(odd.message(), "odd");
    EXPECT_EQ(halfText(7).value_or("none"), "none");
    EXPECT_EQ(halfText(6).value_or("none"), "3");
}

TEST(Result, CarriesACauseThatCallersBranchOn) {
    // The second type argument gives the failure a cause to compare, so callers need not inspect
    // the message.
    const platform::Result<void, LockCause> held = platform::fail(LockCause::HELD_ELSEWHERE, "in use");
    ASSERT_FALSE(held);
    EXPECT_EQ(held.failure().cause, LockCause::HELD_ELSEWHERE);
    const platform::Result<void, LockCause> failed = platform::fail(LockCause::FAILED, "disk", EIO);
    EXPECT_EQ(failed.failure().cause, LockCause::FAILED);
    EXPECT_EQ(failed.failure().errorNumber, EIO);
}

TEST(Result, MovesAValueThatCannotBeCopied) {
    platform::Result<std::unique_ptr<int>> made = std::make_unique<int>(5);
    ASSERT_TRUE(made);
    // A unique_ptr cannot be copied, so value() has to be called on an rvalue to give up
    // ownership.
    std::unique_ptr<int> taken = std::move(made).value();
    ASSERT_NE(taken, nullptr);
    EXPECT_EQ(*taken, 5);

    platform::Result<std::unique_ptr<int>> none = platform::fail("no memory");
    platform::Result<std::unique_ptr<int>> moved = std::move(none);
    EXPECT_EQ(moved.failure().message, "no memory");
}

TEST(Result, VoidIsASuccessUntilAFailureIsGiven) {
    const platform::Result<void> done;
    EXPECT_TRUE(done.ok());
    EXPECT_EQ(done.message(), "");
    const platform::Result<void> refused = platform::fail("refused", EACCES);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.failure().message, "refused");
    EXPECT_EQ(refused.failure().errorNumber, EACCES);
}

TEST(ResultDeathTest, ReadingTheWrongSideStopsTheProgram) {
    const platform::Result<int> failed = platform::fail("no");
    // The statement runs in a child process, so its abort does not end the test; the text is
    // matched against the child's stderr.
    EXPECT_DEATH((void)failed.value(), "the value of a failure");
    const platform::Result<int> value = 1;
    EXPECT_DEATH((void)value.failure(), "the failure of a value");
    const platform::Result<void> success;
    EXPECT_DEATH((void)success.failure(), "the failure of a success");
}

}  // namespace
