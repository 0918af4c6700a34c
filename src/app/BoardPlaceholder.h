#pragma once

#include <QWidget>

// What the board shows until its real content is set: the dark board surface
// with the application's name.
class BoardPlaceholder : public QWidget {
    Q_OBJECT
public:
    explicit BoardPlaceholder(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};
