#pragma once

#include "services/UpdateChecker.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class BoardStripButton;

// The one-line banner that offers a newer version: "Vastrelkin 1.5 is out", a "Download"
// button and a close button. It shows while it holds a release and hides without one.
// The version is outside text and is painted as plain text.
class UpdateBanner : public QWidget {
    Q_OBJECT
public:
    explicit UpdateBanner(QWidget *parent = nullptr, std::function<bool()> reduceMotion = {});

    static QString bannerText(const QString &version);

    std::optional<UpdateChecker::Release> release() const { return m_release; }
    void setRelease(const std::optional<UpdateChecker::Release> &release);
    QString text() const;

    // Follows the checker: shows its banner release after every change it announces, and
    // the buttons call its openDownload() and dismissBanner().
    void attach(UpdateChecker *checker);

    BoardStripButton *downloadButton() const { return m_download; }
    BoardStripButton *closeButton() const { return m_close; }

    QSize sizeHint() const override;

signals:
    void downloadClicked();
    void dismissClicked();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    std::optional<UpdateChecker::Release> m_release;
    QPointer<UpdateChecker> m_checker;
    BoardStripButton *m_download;
    BoardStripButton *m_close;
};
