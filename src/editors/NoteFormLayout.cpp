/*
 * Builds the header and swatch row of the note forms and describes their buttons as
 * FormButton::Look values. The look functions hold no state: they compute fonts, colours and sizes
 * for the caller to hand to a button. A picked swatch writes state.color and calls refresh;
 * showState copies the state to the widgets, and as ColorSwatchRow::setSelected does not call
 * back, a refresh that runs showState cannot start another pick through it.
 */
#include "editors/NoteFormLayout.h"

#include "look/CardFaceFonts.h"
#include "editors/ColorSwatchRow.h"
#include "editors/NoteEditorServices.h"
#include "editors/NoteFormState.h"
#include "editors/NoteOptionRows.h"
#include "editors/NotePaperCard.h"
#include "editors/WindowTrafficLights.h"

#include <QHBoxLayout>
#include <QLabel>

namespace NoteFormLayout {

namespace {
QColor white(qreal opacity) { return QColor(255, 255, 255, qRound(opacity * 255)); }

// Blends each channel, alpha included: t = 0 gives a, t = 1 gives b, and t has to stay between
// them because fromRgbF expects channels from 0 to 1.
QColor mix(const QColor &a, const QColor &b, qreal t)
{
    const auto lerp = [t](float x, float y) { return x + (y - x) * float(t); };
    return QColor::fromRgbF(lerp(a.redF(), b.redF()), lerp(a.greenF(), b.greenF()), lerp(a.blueF(), b.blueF()),
                            lerp(a.alphaF(), b.alphaF()));
}
} // namespace

FormButton::Look backLook(Form form)
{
    FormButton::Look l;
    l.symbol = QStringLiteral("chevron.left");
    l.symbolPointSize = 9;
    l.symbolWeight = SymbolIcon::Weight::bold;
    l.font = CardFaceFonts::font(11, QFont::DemiBold);
    l.spacing = 3;
    if (form == Form::add) {
        // Always on its active hover plate: white at 0.16, 24 high.
        l.foreground = Qt::white;
        l.background = white(0.16);
        l.padding = QMarginsF(9, 0, 9, 0);
        const QFontMetricsF fm = CardFaceFonts::metrics(l.font);
        // Repeats the padding, symbol size and spacing set above and the text makeHeader gives the
        // button, since fixedSize replaces measuring; change them together. A symbol box of 11 and
        // a text 22.4 wide give 9 + 11 + 3 + 22.4 + 9 + 2 = 56.4, so 57.
        const qreal w = 9 + SymbolIcon::boxSide(9) + 3 + fm.horizontalAdvance(QStringLiteral("Wall")) + 9
            + 2; // slack for screens off 96 dpi
        l.fixedSize = QSize(int(std::ceil(w)), 24);
    } else {
        l.foreground = white(0.85);
        l.background = white(0.12);
        l.padding = QMarginsF(7, 3.5, 7, 3.5);
    }
    return l;
}

FormButton::Look saveLook(const QColor &noteColor)
{
    FormButton::Look l;
    l.font = CardFaceFonts::font(11, QFont::Bold);
    l.foreground = Qt::black;
    l.background = noteColor;
    l.padding = QMarginsF(10, 3.5, 10, 3.5);
    return l;
}

// The alpha runs from 128 to 224, so a level of 0.5 gives about 176 on a mid grey.
QColor stickForeground(qreal enabledLevel)
{
    return mix(secondaryForeground, QColor(0, 0, 0, qRound(0.88 * 255)), enabledLevel);
}

QColor stickBackground(const QColor &noteColor, qreal enabledLevel) { return mix(white(0.1), noteColor, enabledLevel); }

FormButton::Look stickLook(const QColor &noteColor, qreal enabledLevel)
{
    FormButton::Look l;
    l.symbol = QStringLiteral("pin.fill");
    l.symbolPointSize = 11;
    l.symbolWeight = SymbolIcon::Weight::bold;
    l.font = CardFaceFonts::font(12.5, QFont::Bold, CardFaceFonts::Design::rounded);
    l.spacing = 5;
    l.foreground = stickForeground(enabledLevel);
    l.background = stickBackground(noteColor, enabledLevel);
    // The fixed size leaves the colours as the sole part that depends on the arguments, so a
    // change of level can go through FormButton::setColors.
    l.fixedSize = QSize(300, 32);
    return l;
}

namespace {
FormButton::Look footerLook(const QString &symbol, const QColor &color, qreal fg, qreal bg)
{
    FormButton::Look l;
    l.symbol = symbol;
    l.symbolPointSize = 11;
    l.symbolWeight = SymbolIcon::Weight::semibold;
    l.font = CardFaceFonts::font(11, QFont::DemiBold);
    l.spacing = 4;
    // One colour serves twice, strong for the content and faint for the plate; setAlphaF replaces
    // the alpha it came with.
    QColor f = color;
    f.setAlphaF(float(fg));
    QColor b = color;
    b.setAlphaF(float(bg));
    l.foreground = f;
    l.background = b;
    l.cornerRadius = 8;
    const QFontMetricsF fm = CardFaceFonts::metrics(l.font);
    l.fixedSize = QSize(145, int(std::ceil(7 + std::max(SymbolIcon::boxSide(11), fm.height()) + 7)));
    return l;
}
} // namespace

FormButton::Look tearLook() { return footerLook(QStringLiteral("arrow.up.forward.app"), Qt::white, 0.85, 0.12); }

FormButton::Look deleteLook() { return footerLook(QStringLiteral("trash"), destructiveRed, 0.9, 0.15); }

// The widgets belong to row, and row to parent; Header merely points at them, and no clicks are
// connected here. trailing may be null, otherwise the row takes it over.
Header makeHeader(Form form, const QString &title, QWidget *trailing, QWidget *parent)
{
    Header h;
    h.row = new QWidget(parent);
    h.row->setObjectName(QStringLiteral("noteFormHeader"));
    auto *row = new QHBoxLayout(h.row);
    row->setSpacing(10);
    if (form == Form::add)
        row->setContentsMargins(14, 14, 14, 4);
    else
        row->setContentsMargins(16, 12, 16, 8);
    h.dots = new WindowTrafficLights(h.row);
    h.back = new FormButton(QStringLiteral("Wall"), backLook(form), h.row);
    h.back->setObjectName(QStringLiteral("wallButton"));
    auto *titleLabel = new QLabel(title, h.row);
    titleLabel->setObjectName(QStringLiteral("noteFormTitle"));
    titleLabel->setTextFormat(Qt::PlainText);
    titleLabel->setFont(CardFaceFonts::font(13, QFont::Bold, CardFaceFonts::Design::rounded));
    QPalette pal = titleLabel->palette();
    pal.setColor(QPalette::WindowText, Qt::white);
    titleLabel->setPalette(pal);
    row->addWidget(h.dots, 0, Qt::AlignVCenter);
    row->addWidget(h.back, 0, Qt::AlignVCenter);
    // The two equal stretches centre the title between the back button and trailing, not in the
    // whole row.
    row->addStretch(1);
    row->addWidget(titleLabel, 0, Qt::AlignVCenter);
    row->addStretch(1);
    if (trailing) {
        trailing->setParent(h.row);
        row->addWidget(trailing, 0, Qt::AlignVCenter);
    }
    return h;
}

// The row comes back without a parent, so the caller has to place it, as NoteFormContent does.
// refresh is called unchecked and must not be empty, while playStick may be.
ColorSwatchRow *makeSwatches(NoteFormState &state, const NoteEditorServices &services, std::function<void()> refresh)
{
    return new ColorSwatchRow(NoteFormState::colors(),
                              [&state, &services, refresh = std::move(refresh)](const QString &hex) {
                                  state.color = hex;
                                  refresh();
                                  if (services.playStick)
                                      services.playStick();
                              });
}

void showState(const NoteFormState &state, NotePaperCard *card, ColorSwatchRow *swatches, NoteOptionRows *rows)
{
    card->setText(state.text);
    card->setPaper(state.color, state.paperTheme);
    card->setStamp(state.stamp);
    swatches->setSelected(state.color);
    rows->refresh();
}

} // namespace NoteFormLayout
