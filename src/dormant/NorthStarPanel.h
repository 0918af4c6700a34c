#pragma once

#include "dormant/DormantPanel.h"

#include <QUuid>

#include <optional>

// Dormant: nothing creates this. Kept because the design names this panel and its window settings,
// though no feature opens it.
// A small resizable floating panel for one chosen note.
// Nothing creates it; it keeps only its window settings and its field.
class NorthStarPanel : public DormantPanel {
    Q_OBJECT
public:
    static constexpr int contentWidth = 260;
    static constexpr int contentHeight = 230;
    static constexpr bool movableByWindowBackground = true;

    explicit NorthStarPanel(QWidget *parent = nullptr);

    std::optional<QUuid> currentTaskID;
};
