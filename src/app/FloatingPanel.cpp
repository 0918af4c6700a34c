#include "app/FloatingPanel.h"

#include <QCloseEvent>
#include <QMouseEvent>

FloatingPanel::Environment FloatingPanel::systemEnvironment() { return {}; }

FloatingPanel::FloatingPanel(QWidget *rootView, QWidget *parent) : FloatingPanel(rootView, systemEnvironment(), parent) {}

FloatingPanel::FloatingPanel(QWidget *rootView, Environment environment, QWidget *parent)
    : QWidget(parent), m_env(std::move(environment))
{
    build(rootView);
}

FloatingPanel::~FloatingPanel() = default;

void FloatingPanel::build(QWidget *rootView)
{
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    setWindowTitle(windowTitleText);
    setFixedSize(boardSize, boardSize);
    setContent(rootView);
}

void FloatingPanel::setContent(QWidget *rootView)
{
    if (m_content)
        m_content->deleteLater();
    m_content = rootView;
    if (rootView) {
        rootView->setParent(this);
        rootView->setGeometry(rect());
    }
}

bool FloatingPanel::togglePresents(bool isVisible, bool isDismissing) { return !isVisible || isDismissing; }
void FloatingPanel::present() { m_isDismissing = false; show(); }
void FloatingPanel::dismiss() { hide(); }
void FloatingPanel::toggleVisible() { togglePresents(isVisible(), m_isDismissing) ? present() : dismiss(); }
void FloatingPanel::toggleVisible(AnchorButton relativeTo) { m_anchorButton = std::move(relativeTo); toggleVisible(); }
void FloatingPanel::applyPrivacy() {}
void FloatingPanel::tearOffTask(Task *, ModelContainer *, std::optional<QRect>) {}
void FloatingPanel::closePanel(const QUuid &) {}
void FloatingPanel::redockTask(Task *) {}
void FloatingPanel::resurfaceTornNotes() {}
void FloatingPanel::closeAllTornPanels() {}
void FloatingPanel::setFrameTopRight() {}
QPointF FloatingPanel::anchorToStatusItem() { return {}; }
void FloatingPanel::finishTuck() {}
void FloatingPanel::stopAnimations() {}
void FloatingPanel::forget(const QUuid &) {}
void FloatingPanel::closeEvent(QCloseEvent *event) { event->ignore(); hide(); }
void FloatingPanel::mousePressEvent(QMouseEvent *event) { QWidget::mousePressEvent(event); }
void FloatingPanel::paintEvent(QPaintEvent *event) { QWidget::paintEvent(event); }
bool FloatingPanel::event(QEvent *event) { return QWidget::event(event); }
