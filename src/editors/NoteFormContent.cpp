/*
 * Stacks the four parts of a note form in one centred column and paints the card's shadow behind
 * them.
 */
#include "editors/NoteFormContent.h"

#include "editors/ColorSwatchRow.h"
#include "editors/NoteOptionRows.h"
#include "editors/NotePaperCard.h"

#include <QPainter>
#include <QVBoxLayout>

NoteFormContent::NoteFormContent(NotePaperCard *card, ColorSwatchRow *swatches, NoteOptionRows *rows, QWidget *footer,
                                 QWidget *parent)
    : QWidget(parent), m_card(card)
{
    setObjectName(QStringLiteral("noteFormContent"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 10, 0, 10);
    column->setSpacing(12);
    for (QWidget *w :
         {static_cast<QWidget *>(card), static_cast<QWidget *>(swatches), static_cast<QWidget *>(rows), footer}) {
        // The column takes ownership here, so none of the four may be null.
        w->setParent(this);
        column->addWidget(w, 0, Qt::AlignHCenter);
    }
}

void NoteFormContent::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // Painted here because a child cannot draw outside its own rectangle; the parent paints first,
    // so the card covers the shadow's middle.
    NotePaperCard::paintShadow(p, QRectF(m_card->geometry()), devicePixelRatioF());
}
