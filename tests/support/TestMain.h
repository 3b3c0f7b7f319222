#pragma once
// Entry point for the QTest programs: the same exact-pixel environment and
// fonts as the utility itself.
#include <QTest>

namespace TestSupport {
int run(int argc, char **argv, QObject *testObject);
}

#define VELMORA_TEST_MAIN(TestClass)                                                                                   \
    int main(int argc, char **argv)                                                                                    \
    {                                                                                                                  \
        TestClass test;                                                                                                \
        return TestSupport::run(argc, argv, &test);                                                                    \
    }
