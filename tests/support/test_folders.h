#pragma once
// The folders a test runs in: each test has a HOME, a temp folder and a runtime folder of its own, which go with it
// (support/test_main.cpp).

#include <QString>

namespace sonavi::test {

// The temp folder the test executable was started with: for what lives as long as the process (fixtures made once
// and kept for the tests after), since each test's own temp folder goes when the test ends.
QString processTempFolder();

} // namespace sonavi::test
