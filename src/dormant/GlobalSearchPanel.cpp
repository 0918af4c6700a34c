/*
 * Passes its size and window settings to DormantPanel, which does the window work.
 */
#include "dormant/GlobalSearchPanel.h"

GlobalSearchPanel::GlobalSearchPanel(QWidget *parent)
    : DormantPanel(parent, QSize(contentWidth, contentHeight), hasShadow, movableByWindowBackground)
{
}
