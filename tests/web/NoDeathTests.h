// Included first into every web unit test: wasm under node cannot fork, so GoogleTest has no death tests
// there and leaves EXPECT_EXIT and friends undefined. They become its own "unsupported" form, which logs that
// the check was skipped and runs nothing; the rest of each test still runs.
#pragma once

#include <gtest/gtest.h>

#if !GTEST_HAS_DEATH_TEST
#define EXPECT_EXIT(statement, predicate, regex) GTEST_UNSUPPORTED_DEATH_TEST(statement, regex, )
#define ASSERT_EXIT(statement, predicate, regex) GTEST_UNSUPPORTED_DEATH_TEST(statement, regex, return )
#define EXPECT_DEATH(statement, regex) GTEST_UNSUPPORTED_DEATH_TEST(statement, regex, )
#define ASSERT_DEATH(statement, regex) GTEST_UNSUPPORTED_DEATH_TEST(statement, regex, return )
#endif
