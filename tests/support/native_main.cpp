// Test main of the native unit tests: every test starts in a fresh simulated world.
#include <qvsim/sim.h>

#include <gmock/gmock.h>

namespace {

class FreshWorld : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo&) override { qv::sim::Reset(); }
};

} // namespace

int main(int argc, char** argv) {
    testing::InitGoogleMock(&argc, argv);
    testing::UnitTest::GetInstance()->listeners().Append(new FreshWorld);
    return RUN_ALL_TESTS();
}
