#pragma once

#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QWidget>

#include <functional>

// Tells a holder where a widget sits on the screen: the widget's untransformed rectangle in
// up space (points, origin bottom-left of the primary screen, y upwards). It reports after
// the widget is resized or moved, when it is shown in a window, and on update(); only while
// the widget is in a shown window and not empty. Every report calls onChange, also when the
// rectangle did not change. Moving the whole window sends no report, so a kept rectangle can
// be stale until the next layout or update.
class ScreenFrameReader : public QObject {
    Q_OBJECT
public:
    using OnChange = std::function<void(const QRectF &)>;

    // The reader lives as a child of `view` unless given another parent.
    explicit ScreenFrameReader(QWidget *view, OnChange onChange = {}, QObject *parent = nullptr);

    // Replaces the action, then reports.
    void update(OnChange onChange);
    void report();

    QWidget *view() const { return m_view; }

    // The widget's rectangle in up space, or the zero rectangle when it is not in a shown
    // window or has an empty size.
    static QRectF screenFrame(const QWidget *view);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<QWidget> m_view;
    OnChange m_onChange;
};
