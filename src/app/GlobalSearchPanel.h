#pragma once

#include <QWidget>

// A borderless floating search panel that can take the keyboard.
// Nothing creates it; it keeps only its window settings.
class GlobalSearchPanel : public QWidget {
    Q_OBJECT
public:
    static constexpr int contentWidth = 500;
    static constexpr int contentHeight = 360;
    static constexpr bool movableByWindowBackground = true;
    static constexpr bool hasShadow = true;

    explicit GlobalSearchPanel(QWidget *parent = nullptr);

protected:
    void mousePressEvent(QMouseEvent *event) override;
};
