// Test main of the Windows tests.
#include "unhandled_exception.h"

#include <gmock/gmock.h>

int main(int argc, char** argv) {
    qvtest::EndOnUnhandledException();
    testing::InitGoogleMock(&argc, argv);
    return RUN_ALL_TESTS();
}
