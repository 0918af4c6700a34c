/*
 * Puts a line edit inside a painted capsule and passes changes of its text on as searchChanged.
 * The text lives in the line edit alone, and search() reads it from there. While setSearch()
 * writes to the field, m_settingText holds the report back, so the board does not get its own text
 * returned.
 */
#include "board/strips/BoardSearchBar.h"

#include "look/LiquidGlass.h"
#include "board/strips/BoardStripStyle.h"
#include "platform/SymbolIcon.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>

namespace {
// The capsule behind the symbol and the field.
class SearchPill : public QWidget {
public:
    explicit SearchPill(QWidget *parent) : QWidget(parent) { setObjectName(QStringLiteral("searchPill")); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(255, 255, 255, 20));
        painter.drawPath(LiquidGlass::continuousCapsule(rect()));
        // The symbol's box starts 8 pixels in. The row's left margin in the constructor repeats
        // this sum plus a gap of 6: for a box of 12, the centre is at 14 and the field starts at
        // 26. Both places must use the same symbol size.
        const qreal box = SymbolIcon::boxSide(10);
        SymbolIcon::paintAt(painter, QStringLiteral("magnifyingglass"), QPointF(8 + box / 2, height() / 2.0), 10,
                            BoardStripStyle::secondary());
    }
};

// The field keeps its keys: Return, the arrows and the rest never reach the board's
// selection keys behind it. Only Escape goes on, to the board.
class SearchField : public QLineEdit {
public:
    explicit SearchField(QWidget *parent) : QLineEdit(parent) {}

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        // The base class edits first and may leave a key ignored, which would send it on to the
        // parent. Accepting afterwards stops that; for Escape the base class's decision stands.
        QLineEdit::keyPressEvent(event);
        if (event->key() != Qt::Key_Escape)
            event->accept();
    }
};
} // namespace

BoardSearchBar::BoardSearchBar(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("boardSearchBar"));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto *outer = new QHBoxLayout(this);
    outer->setContentsMargins(14, 0, 14, 4);
    outer->setSpacing(6);

    auto *pill = new SearchPill(this);
    auto *row = new QHBoxLayout(pill);
    // The symbol is painted by the pill in the left padding.
    row->setContentsMargins(int(8 + SymbolIcon::boxSide(10) + 6), 4, 8, 4);
    row->setSpacing(0);

    m_field = new SearchField(pill);
    m_field->setObjectName(QStringLiteral("searchField"));
    m_field->setPlaceholderText(tr("Search notes..."));
    m_field->setFrame(false);
    m_field->setFont(BoardStripStyle::font(11));
    m_field->setAttribute(Qt::WA_MacShowFocusRect, false);
    QPalette palette = m_field->palette();
    // With a transparent base and no frame, the capsule painted by the parent shows through.
    palette.setColor(QPalette::Base, Qt::transparent);
    palette.setColor(QPalette::Text, BoardStripStyle::primary());
    palette.setColor(QPalette::PlaceholderText, BoardStripStyle::secondary(0.8));
    palette.setColor(QPalette::Highlight, BoardStripStyle::accent(0.45));
    palette.setColor(QPalette::HighlightedText, Qt::white);
    m_field->setPalette(palette);
    m_field->setAutoFillBackground(false);
    row->addWidget(m_field);
    outer->addWidget(pill);

    connect(m_field, &QLineEdit::textChanged, this, [this](const QString &text) {
        if (!m_settingText)
            emit searchChanged(text);
    });
}

QString BoardSearchBar::search() const { return m_field->text(); }

void BoardSearchBar::setSearch(const QString &search)
{
    // Setting the same text again would still move the cursor to the end and clear the undo
    // history, which would disturb someone typing in the middle.
    if (m_field->text() == search)
        return;
    // textChanged is emitted inside setText(), so the flag needs to be up only for that call.
    m_settingText = true;
    m_field->setText(search);
    m_settingText = false;
}

void BoardSearchBar::focusField() { m_field->setFocus(Qt::OtherFocusReason); }
