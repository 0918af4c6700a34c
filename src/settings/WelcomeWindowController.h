#pragma once

#include <QObject>
#include <QPointer>

#include <functional>

class QWidget;

// The first-run welcome window. This face shows a plain window and records
// nothing; its button closes it and calls the finish callback once.
class WelcomeWindowController : public QObject {
    Q_OBJECT
public:
    static inline const QString windowTitleText = QStringLiteral("Welcome to Vastrelkin");

    explicit WelcomeWindowController(QObject *parent = nullptr);
    ~WelcomeWindowController() override;

    static WelcomeWindowController &shared();

    // Shows the window centred on screen, or brings it forward when it is open.
    void show(std::function<void()> onFinish);
    QWidget *window() const { return m_window.data(); }

private:
    void finish();

    QPointer<QWidget> m_window;
    std::function<void()> m_onFinish;
};
