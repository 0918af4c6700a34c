#pragma once

#include "dormant/DormantPanel.h"

// Dormant: nothing creates this. Kept because the design names this panel and its window settings,
// though no feature opens it.
// A borderless floating search panel that can take the keyboard.
// Nothing creates it; it keeps only its window settings.
class GlobalSearchPanel : public DormantPanel {
    Q_OBJECT
public:
    static constexpr int contentWidth = 500;
    static constexpr int contentHeight = 360;
    static constexpr bool movableByWindowBackground = true;
    static constexpr bool hasShadow = true;

    explicit GlobalSearchPanel(QWidget *parent = nullptr);
};
