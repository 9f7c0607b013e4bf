// numbers::Expected: which of the two it holds, the value and the error as given, moves that
// keep a move-only value, and the void form for actions.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "numbers/expected.h"

namespace {

using numbers::Expected;
using numbers::Unexpected;

struct Failure {
    int line = 0;
    std::string reason;
};

// half(8) gives 4; half(7) gives the error {7, "odd"}. A negative odd n also fails, since -7 % 2
// is -1 and not 0.
Expected<int, Failure> half(int n) {
    if (n % 2 != 0)
        return Unexpected(Failure{n, "odd"});
    return n / 2;
}

TEST(Expected, HoldsTheValueOrTheError) {
    const Expected<int, Failure> even = half(8);
    ASSERT_TRUE(even);
    EXPECT_TRUE(even.has_value());
    EXPECT_EQ(*even, 4);
    EXPECT_EQ(even.value(), 4);
    EXPECT_EQ(even.value_or(-1), 4);

    const Expected<int, Failure> odd = half(7);
    ASSERT_FALSE(odd);
    EXPECT_FALSE(odd.has_value());
    EXPECT_EQ(odd.error().line, 7);
    EXPECT_EQ(odd.error().reason, "odd");
    EXPECT_EQ(odd.value_or(-1), -1);
}

// Where the value and the error are one type, the way it was built says which it holds.
TEST(Expected, SameTypeForValueAndError) {
    const Expected<std::string, std::string> value = std::string("text");
    const Expected<std::string, std::string> error = numbers::unexpected(std::string("why"));
    ASSERT_TRUE(value);
    EXPECT_EQ(*value, "text");
    ASSERT_FALSE(error);
    EXPECT_EQ(error.error(), "why");
}

TEST(Expected, MovesAMoveOnlyValueAndReachesItsMembers) {
    Expected<std::unique_ptr<std::string>, Failure> held = std::make_unique<std::string>("kept");
    ASSERT_TRUE(held);
    // The first -> reaches the held unique_ptr and get() reaches the string behind it, so both
    // levels of member access are checked.
    EXPECT_EQ(held->get()->size(), 4u);
    // The rvalue value() must move the pointer out: unique_ptr cannot be copied, so this line
    // compiles only through the moving overload.
    std::unique_ptr<std::string> taken = std::move(held).value();
    ASSERT_NE(taken, nullptr);
    EXPECT_EQ(*taken, "kept");

    Expected<std::string, Failure> text = std::string("abc");
    EXPECT_EQ(text->size(), 3u);
    text->append("d");
    EXPECT_EQ(*text, "abcd");
}

TEST(Expected, CopiesAndAssignmentsKeepWhichItHolds) {
    Expected<int, Failure> a = half(4);
    const Expected<int, Failure> b = half(5);
    a = b;
    ASSERT_FALSE(a);
    EXPECT_EQ(a.error().reason, "odd");
    a = half(10);
    ASSERT_TRUE(a);
    EXPECT_EQ(*a, 5);
}

Expected<void, Failure> check(bool ok) {
    if (!ok)
        return Unexpected(Failure{3, "refused"});
    // Empty braces build the success state of the void form, which carries no value.
    return {};
}

TEST(Expected, VoidSaysOnlyWhetherItWorked) {
    EXPECT_TRUE(check(true));
    const Expected<void, Failure> failed = check(false);
    ASSERT_FALSE(failed);
    EXPECT_EQ(failed.error().line, 3);
    EXPECT_EQ(failed.error().reason, "refused");
    Expected<void, Failure> moved = check(false);
    const Failure taken = std::move(moved).error();
    EXPECT_EQ(taken.reason, "refused");
}

}  // namespace
