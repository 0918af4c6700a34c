/*
 * Checks two pure conversions without building a window: an update status into the button,
 * progress indicator and caption to show, and a host name into the address of its home page. Both
 * work from tables or literal values and share no state. Both also refuse doubtful addresses, the
 * first by falling back to the failed-check display, the second by returning an empty URL.
 */
#include "settings/UpdateControl.h"

#include "settings/AboutSettings.h"

#include <gtest/gtest.h>

namespace {

using Status = UpdateChecker::Status;
using Kind = UpdateControl::Kind;

UpdateChecker::Release release(const char *version, const char *url)
{
    return {QString::fromLatin1(version), QUrl(QString::fromLatin1(url)), std::nullopt};
}

TEST(UpdateControl, EachStatusHasItsControl)
{
    struct Row {
        const char *name;
        Status status;
        UpdateControl expected;
    };
    const QString checkNow = QStringLiteral("Check Now");
    const QString failed = QStringLiteral("Couldn't reach server");
    // Empty braces stand for no title or no caption, so the checking row expects a progress
    // indicator without text. The last four rows carry a valid version but still must not offer
    // "Get 1.4.2", because the address alone decides whether a download is offered.
    const Row rows[] = {
        {"idle", Status::idle(), {Kind::checkNow, checkNow, {}}},
        {"checking", Status::checking(), {Kind::progress, {}, {}}},
        {"up to date", Status::upToDate(), {Kind::checkNow, checkNow, QStringLiteral("Up to date")}},
        {"failed", Status::failed(), {Kind::checkNow, checkNow, failed}},
        {"available",
         Status::available(release("1.4.2", "https://vastrelkin.app/download")),
         {Kind::download, QStringLiteral("Get 1.4.2"), {}}},
        // A manifest's address that could not be opened safely shows as a failed check.
        {"plain http",
         Status::available(release("1.4.2", "http://vastrelkin.app/download")),
         {Kind::checkNow, checkNow, failed}},
        {"script", Status::available(release("1.4.2", "javascript:alert(1)")), {Kind::checkNow, checkNow, failed}},
        {"file", Status::available(release("1.4.2", "file:///etc/passwd")), {Kind::checkNow, checkNow, failed}},
        {"relative", Status::available(release("1.4.2", "/download")), {Kind::checkNow, checkNow, failed}},
    };
    for (const Row &row : rows) {
        const UpdateControl control = UpdateControl::forStatus(row.status);
        // The comparison covers the whole control, so a right button with a wrong caption fails
        // too. The row's name and the actual texts are printed to tell the rows apart.
        EXPECT_EQ(control, row.expected) << row.name << ": " << control.buttonTitle.toStdString() << " / "
                                         << control.caption.toStdString();
    }
}

TEST(AboutSiteLink, OnlyAPlainHostBecomesAnHttpsHomePage)
{
    EXPECT_EQ(AboutSettings::siteUrl(QStringLiteral("vastrelkin.app")),
              QUrl(QStringLiteral("https://vastrelkin.app/")));
    // Host names ignore case, so capitals are accepted and come out in lower case.
    EXPECT_EQ(AboutSettings::siteUrl(QStringLiteral("Vastrelkin.APP")),
              QUrl(QStringLiteral("https://vastrelkin.app/")));
    for (const char *bad : {"", "evil.example/path", "user@evil.example", "evil.example:8080", "evil example",
                            "evil.example?x=1", "evil.example#top", "http://evil.example"}) {
        EXPECT_TRUE(AboutSettings::siteUrl(QString::fromLatin1(bad)).isEmpty()) << bad;
    }
}

} // namespace
