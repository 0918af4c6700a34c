#include "desktop/CrushToTrashAnimator.h"

#include "platform/ScreenCoordinates.h"

void CrushToTrashAnimator::play(const QRectF &, const QColor &, bool, std::function<void()> completion)
{
    if (completion)
        completion();
}

void CrushToTrashAnimator::setServices(Services) {}
void CrushToTrashAnimator::resetServices() {}

int CrushToTrashAnimator::chosenScreenIndex(const QPointF &centre, const QList<QRectF> &frames, int mainIndex)
{
    if (frames.isEmpty())
        return -1;
    const int containing = ScreenCoordinates::indexOfFrameContaining(centre, frames);
    if (containing >= 0)
        return containing;
    if (mainIndex >= 0 && mainIndex < frames.size())
        return mainIndex;
    return 0;
}
