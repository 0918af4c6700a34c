#include <QApplication>
#include <gtest/gtest.h>

// One main for every test executable: a QApplication on the offscreen platform,
// so model, platform and widget tests share the same event loop setup.
int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
