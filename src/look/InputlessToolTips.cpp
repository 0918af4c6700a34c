/*
 * Filters the events of the whole application and, when a tooltip window is shown, makes both the
 * widget and its native window ignore the pointer.
 */
#include "look/InputlessToolTips.h"

#include <QApplication>
#include <QWidget>
#include <QWindow>

void InputlessToolTips::install()
{
    QCoreApplication *app = QCoreApplication::instance();
    // An existing filter among the application's children makes a repeated call do nothing.
    if (!app || app->findChild<InputlessToolTips *>(QString(), Qt::FindDirectChildrenOnly))
        return;
    app->installEventFilter(new InputlessToolTips(app));
}

bool InputlessToolTips::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Show && watched->isWidgetType()) {
        auto *widget = static_cast<QWidget *>(watched);
        if (widget->windowType() == Qt::ToolTip && widget->isWindow()) {
            widget->setAttribute(Qt::WA_TransparentForMouseEvents);
            // The window system then gives the window an empty input shape.
            if (QWindow *window = widget->windowHandle())
                window->setFlag(Qt::WindowTransparentForInput, true);
        }
    }
    // The show event goes on, so the tooltip still appears.
    return QObject::eventFilter(watched, event);
}
