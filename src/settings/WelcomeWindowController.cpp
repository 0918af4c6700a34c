#include "settings/WelcomeWindowController.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>
#include <QWidget>

WelcomeWindowController::WelcomeWindowController(QObject *parent) : QObject(parent) {}

WelcomeWindowController::~WelcomeWindowController() { delete m_window.data(); }

WelcomeWindowController &WelcomeWindowController::shared()
{
    static WelcomeWindowController *instance = new WelcomeWindowController;
    return *instance;
}

void WelcomeWindowController::show(std::function<void()> onFinish)
{
    m_onFinish = std::move(onFinish);
    if (!m_window) {
        auto *window = new QWidget(nullptr, Qt::Tool);
        window->setObjectName(QStringLiteral("welcomeWindow"));
        window->setWindowTitle(windowTitleText);
        window->setAttribute(Qt::WA_DeleteOnClose, false);
        auto *layout = new QVBoxLayout(window);
        auto *title = new QLabel(QStringLiteral("Welcome to Vastrelkin"), window);
        title->setTextFormat(Qt::PlainText);
        auto *button = new QPushButton(QStringLiteral("Continue"), window);
        button->setObjectName(QStringLiteral("welcomeContinue"));
        button->setDefault(true);
        layout->addWidget(title);
        layout->addWidget(button);
        connect(button, &QPushButton::clicked, this, &WelcomeWindowController::finish);
        window->resize(420, 240);
        if (QScreen *screen = QGuiApplication::primaryScreen())
            window->move(screen->availableGeometry().center() - window->rect().center());
        m_window = window;
    }
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
}

void WelcomeWindowController::finish()
{
    if (m_window) {
        m_window->hide();
        m_window->deleteLater();
    }
    auto onFinish = std::exchange(m_onFinish, {});
    if (onFinish)
        onFinish();
}
