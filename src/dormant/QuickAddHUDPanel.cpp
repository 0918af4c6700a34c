/*
 * Passes its size and window settings to DormantPanel, which does the window work.
 */
#include "dormant/QuickAddHUDPanel.h"

QuickAddHUDPanel::QuickAddHUDPanel(QWidget *parent)
    : DormantPanel(parent, QSize(contentWidth, contentHeight), hasShadow, movableByWindowBackground)
{
}
