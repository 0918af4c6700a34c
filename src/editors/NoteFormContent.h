#pragma once

#include <QWidget>

class ColorSwatchRow;
class NoteOptionRows;
class NotePaperCard;

// The content column of a note form: the paper card, the swatch row, the option rows and
// the footer, centred, 12 apart, with 10 above and below. It paints the card's shadows.
class NoteFormContent : public QWidget {
    Q_OBJECT
public:
    NoteFormContent(NotePaperCard *card, ColorSwatchRow *swatches, NoteOptionRows *rows, QWidget *footer,
                    QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    NotePaperCard *m_card;
};
