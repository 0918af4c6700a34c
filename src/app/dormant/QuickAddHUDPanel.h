#pragma once

#include "app/dormant/DormantPanel.h"

// A borderless floating quick-add panel.
// Nothing creates it; it keeps only its window settings.
class QuickAddHUDPanel : public DormantPanel {
    Q_OBJECT
public:
    static constexpr int contentWidth = 260;
    static constexpr int contentHeight = 220;
    static constexpr bool movableByWindowBackground = true;
    static constexpr bool hasShadow = true;

    explicit QuickAddHUDPanel(QWidget *parent = nullptr);
};
