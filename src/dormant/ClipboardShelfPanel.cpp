/*
 * Passes its size and window settings to DormantPanel, which does the window work.
 */
#include "dormant/ClipboardShelfPanel.h"

ClipboardShelfPanel::ClipboardShelfPanel(QWidget *parent)
    : DormantPanel(parent, QSize(contentWidth, contentHeight), hasShadow, movableByWindowBackground)
{
}
