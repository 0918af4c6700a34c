/*
 * Passes its size and window settings to DormantPanel, with the shadow fixed on.
 */
#include "dormant/NorthStarPanel.h"

NorthStarPanel::NorthStarPanel(QWidget *parent)
    : DormantPanel(parent, QSize(contentWidth, contentHeight), /*hasShadow=*/true, movableByWindowBackground)
{
}
