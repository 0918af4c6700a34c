/*
 * Holds the shared list without owning it; shared() returns null once that list is destroyed.
 */
#include "platform/WindowList.h"

#include <QPointer>

namespace {
QPointer<WindowList> &sharedList()
{
    static QPointer<WindowList> instance;
    return instance;
}
} // namespace

WindowList *WindowList::shared() { return sharedList().data(); }

void WindowList::setShared(WindowList *list) { sharedList() = list; }
