#pragma once

#include "dormant/DormantPanel.h"

// Dormant: nothing creates this. Kept because the design names this panel and its window settings,
// though no feature opens it.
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
