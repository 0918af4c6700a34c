#pragma once

#include "dormant/DormantPanel.h"

// Dormant: nothing creates this. Kept because the design names this panel and its window settings,
// though no feature opens it.
// A shelf of clipboard items in a borderless floating panel that can take the keyboard.
// Nothing creates it; it keeps only its window settings.
class ClipboardShelfPanel : public DormantPanel {
    Q_OBJECT
public:
    static constexpr int contentWidth = 380;
    static constexpr int contentHeight = 440;
    static constexpr bool movableByWindowBackground = true;
    static constexpr bool hasShadow = true;

    explicit ClipboardShelfPanel(QWidget *parent = nullptr);
};
