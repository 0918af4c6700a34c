#pragma once

#include "platform/SymbolIcon.h"

#include <QAbstractButton>
#include <QColor>
#include <QFont>
#include <QMarginsF>
#include <QString>

// A plain painted button of the note forms: an optional symbol and a text on a capsule or
// rounded rectangle, without bezel.
class FormButton : public QAbstractButton {
    Q_OBJECT
public:
    struct Look {
        QString symbol;             // empty: text only
        qreal symbolPointSize = 11; // the glyph is sized as for text of this size
        SymbolIcon::Weight symbolWeight = SymbolIcon::Weight::bold;
        QFont font;
        qreal spacing = 4;
        QColor foreground = Qt::white;
        QColor background = Qt::transparent;
        qreal cornerRadius = -1; // below 0: a capsule
        QMarginsF padding;
        QSize fixedSize; // invalid: from the content
    };

    explicit FormButton(const QString &text, Look look, QWidget *parent = nullptr);

    const Look &look() const { return m_look; }
    void setLook(const Look &look);
    void setColors(const QColor &foreground, const QColor &background);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Look m_look;
};
