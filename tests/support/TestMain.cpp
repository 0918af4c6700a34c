#include <QApplication>
#include <gtest/gtest.h>

#include <ctime>

// One main for every test executable: a QApplication on the offscreen platform,
// so model, platform and widget tests share the same event loop setup; the time zone
// is pinned unless TZ is set.
int main(int argc, char **argv)
{
    // Calendar tests rely on a zone with daylight-saving changes; a run may pick another with TZ.
    if (qEnvironmentVariableIsEmpty("TZ")) {
        qputenv("TZ", "Europe/Berlin");
        tzset();
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
