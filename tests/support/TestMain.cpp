// The main of every test program: as gtest's own, but each test starts and ends with the
// process-wide state reset, also the tests that have no fixture of ours.
#include "support/ProcessState.h"

#include <gtest/gtest.h>

namespace {
class ResetAroundEachTest : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override { testing_support::ResetProcessState(); }
    void OnTestEnd(const ::testing::TestInfo&) override { testing_support::ResetProcessState(); }
};
} // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new ResetAroundEachTest);
    return RUN_ALL_TESTS();
}
