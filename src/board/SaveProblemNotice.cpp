/*
 * Mirrors the failed-save state of a store, or of a lone context, onto a label laid over the
 * board. follow() subscribes to the change signal and also reads the state once; both ways end in
 * update(), which either sets the words and places the label or hides it.
 */
#include "board/SaveProblemNotice.h"

#include "look/CardFaceFonts.h"
#include "platform/store/ModelContainer.h"
#include "platform/store/ModelContext.h"

#include <QPainter>
#include <QPainterPath>

SaveProblemNotice::SaveProblemNotice(QWidget *parent) : QLabel(parent)
{
    setObjectName(QStringLiteral("SaveProblemNotice"));
    setTextFormat(Qt::PlainText); // the reason comes from outside
    setWordWrap(true);
    setAlignment(Qt::AlignCenter);
    setMargin(8);
    setFont(CardFaceFonts::font(11, QFont::DemiBold));
    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, Qt::white);
    setPalette(pal);
    setAttribute(Qt::WA_TranslucentBackground);
    hide();
}

QString SaveProblemNotice::text(const QString &reason)
{
    // A blank reason, spaces included, reads as "unknown error", so the brackets are never empty.
    const QString why = reason.trimmed().isEmpty() ? tr("unknown error") : reason.trimmed();
    return tr("Your notes could not be saved (%1). Vastrelkin keeps them and tries again.").arg(why);
}

void SaveProblemNotice::follow(ModelContext *context)
{
    if (!context)
        return;
    // Every context of the store: a failed save of the nightly burn's waits as the board's does.
    if (ModelContainer *store = context->container()) {
        connect(store, &ModelContainer::saveFailureChanged, this,
                [this, store] { update(store->hasFailedSave(), store->failedSaveReason()); });
        // The signal reports only later changes, so a failure that already stands is read here.
        update(store->hasFailedSave(), store->failedSaveReason());
        return;
    }
    connect(context, &ModelContext::saveFailureChanged, this,
            [this, context] { update(context->hasFailedSave(), context->lastSaveError()); });
    update(context->hasFailedSave(), context->lastSaveError());
}

void SaveProblemNotice::update(bool failed, const QString &reason)
{
    if (failed) {
        setText(text(reason));
        show();
        // Placed after setText, because the height follows from how the new words wrap.
        place();
    } else {
        hide();
    }
}

void SaveProblemNotice::place()
{
    if (!parentWidget())
        return;
    const int side = 24;
    // A parent 400 wide gives 352; one 120 wide would give 72 and gets 100.
    const int width = std::max(parentWidget()->width() - 2 * side, 100);
    setGeometry(side, 64, width, heightForWidth(width));
    raise();
}

void SaveProblemNotice::paintEvent(QPaintEvent *event)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing, true);
    QPainterPath plate;
    plate.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
    p.fillPath(plate, QColor(176, 42, 42, 235));
    // Ended before QLabel paints its text, since a widget takes one active painter at a time.
    p.end();
    QLabel::paintEvent(event);
}
