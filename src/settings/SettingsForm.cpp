/*
 * Builds the look of the settings tabs from nested vertical layouts: a form stacks sections, a
 * section stacks rows, and a row puts its texts beside an optional trailing control. A form starts
 * empty and is filled from the top down, because each new section goes in just before a stretch
 * that takes up the spare height. Widgets belong to their Qt parents, so the pointers handed back
 * last no longer than the form. Fonts and dimming come from the static helpers, while the section
 * paints the panel and hairlines behind its rows.
 */
#include "settings/SettingsForm.h"

#include "look/CardFaceFonts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace {
constexpr int sectionRadius = 8;
constexpr int rowPadX = 12;
constexpr int rowPadY = 8;
} // namespace

QFont SettingsForm::titleFont() { return CardFaceFonts::font(13, QFont::Normal); }
QFont SettingsForm::subtitleFont() { return CardFaceFonts::font(11, QFont::Normal); }
QFont SettingsForm::captionFont() { return CardFaceFonts::font(10, QFont::Normal); }

QLabel *SettingsForm::makeLabel(const QString &text, const QFont &font, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    // QLabel guesses the format by default; plain text keeps a string with markup characters in it
    // from being rendered as rich text.
    label->setTextFormat(Qt::PlainText);
    label->setFont(font);
    return label;
}

// Replaces the alpha of the label's present text colour, so a second call does not dim it further.
// The colour is taken once and does not follow a later palette change.
void SettingsForm::setSecondary(QLabel *label)
{
    QPalette pal = label->palette();
    QColor secondary = pal.color(QPalette::WindowText);
    secondary.setAlphaF(0.55f);
    pal.setColor(QPalette::WindowText, secondary);
    label->setPalette(pal);
}

SettingsRow::SettingsRow(const QString &title, const QString &subtitle, QWidget *trailing, QWidget *parent)
    : QWidget(parent), m_trailing(trailing)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(rowPadX, rowPadY, rowPadX, rowPadY);
    row->setSpacing(12);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    m_title = SettingsForm::makeLabel(title, SettingsForm::titleFont(), this);
    m_subtitle = SettingsForm::makeLabel(subtitle, SettingsForm::subtitleFont(), this);
    m_subtitle->setWordWrap(true);
    SettingsForm::setSecondary(m_subtitle);
    m_subtitle->setVisible(!subtitle.isEmpty());
    texts->addWidget(m_title);
    texts->addWidget(m_subtitle);
    row->addLayout(texts, 1);
    if (m_trailing) {
        // A name the caller has already given wins; otherwise the row's title names the control
        // for assistive tools.
        if (m_trailing->accessibleName().isEmpty())
            m_trailing->setAccessibleName(title);
        m_trailing->setParent(this);
        row->addWidget(m_trailing, 0, Qt::AlignVCenter | Qt::AlignRight);
    }
}

void SettingsRow::setSubtitle(const QString &text)
{
    m_subtitle->setText(text);
    m_subtitle->setVisible(!text.isEmpty());
}

SettingsForm::SettingsForm(int height, QWidget *parent) : QWidget(parent), m_height(height)
{
    setFixedHeight(height);
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(20, 16, 20, 16);
    m_layout->setSpacing(6);
    m_layout->addStretch(1);
}

SettingsSection *SettingsForm::addSection(const QString &header)
{
    // The stretch counts as an item, so an empty form gives 0 and gets no gap. After one section
    // without a header, `at` is 1: the gap goes to 1, a header to 2, the new section to 3, and the
    // stretch moves to 4.
    const int at = m_layout->count() - 1; // before the stretch
    int inserted = 0;
    if (at > 0)
        m_layout->insertSpacing(at + inserted++, 10);
    if (!header.isEmpty()) {
        QLabel *label = makeLabel(header, CardFaceFonts::font(11, QFont::DemiBold), this);
        label->setContentsMargins(4, 0, 0, 0);
        setSecondary(label);
        m_layout->insertWidget(at + inserted++, label);
    }
    auto *section = new SettingsSection(this);
    m_layout->insertWidget(at + inserted, section);
    return section;
}

SettingsSection::SettingsSection(QWidget *parent) : QWidget(parent)
{
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(1);
}

SettingsRow *SettingsSection::addRow(const QString &title, const QString &subtitle, QWidget *trailing)
{
    auto *row = new SettingsRow(title, subtitle, trailing, this);
    addWidget(row);
    return row;
}

// Takes ownership of the widget. `m_rows` must keep the layout's order, as painting takes the
// first visible entry for the top row.
void SettingsSection::addWidget(QWidget *widget)
{
    widget->setParent(this);
    m_layout->addWidget(widget);
    m_rows << widget;
}

void SettingsSection::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    QColor fill = palette().color(QPalette::Base);
    painter.setBrush(fill);
    painter.drawRoundedRect(QRectF(rect()), sectionRadius, sectionRadius);
    QColor line = palette().color(QPalette::WindowText);
    line.setAlphaF(0.1f);
    painter.setPen(QPen(line, 1));
    bool first = true;
    for (QWidget *row : std::as_const(m_rows)) {
        if (!row->isVisible())
            continue;
        if (!first) {
            // The layout leaves 1 pixel between rows, and the line runs through its middle: for a
            // row whose top is 41, y is 40.5 and the 1 wide pen fills 40 to 41.
            const qreal y = row->geometry().top() - 0.5;
            painter.drawLine(QPointF(rowPadX, y), QPointF(width() - rowPadX, y));
        }
        first = false;
    }
}
