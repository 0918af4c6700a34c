/*
 * Paints the capsule and the release text itself and leaves only the two buttons to child widgets.
 * setRelease() is the one place that changes the release, and visibility follows it. An attached
 * checker feeds it through its changed signal, and a click is first announced as a signal and then
 * passed on to the checker.
 */
#include "board/strips/UpdateBanner.h"

#include "look/LiquidGlass.h"
#include "board/strips/BoardStripButton.h"
#include "board/strips/BoardStripStyle.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QPainter>

namespace {
constexpr qreal outerSide = 14;
constexpr qreal outerBottom = 6;
constexpr qreal rowHeight = 30;
constexpr qreal padLeft = 10;
constexpr qreal padRight = 4;
constexpr qreal spacing = 8;
constexpr qreal buttonHeight = 22;
constexpr qreal symbolPoints = 13; // the default text size

QFont downloadFont() { return BoardStripStyle::font(10.5, QFont::Bold); }
} // namespace

QString UpdateBanner::bannerText(const QString &version) { return tr("Vastrelkin %1 is out").arg(version); }

UpdateBanner::UpdateBanner(QWidget *parent, std::function<bool()> reduceMotion) : QWidget(parent)
{
    setObjectName(QStringLiteral("updateBanner"));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);

    m_download = new BoardStripButton(
        QStringLiteral("downloadButton"), buttonHeight,
        [](QPainter &painter, const QRectF &r) {
            painter.save();
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(Qt::NoPen);
            painter.setBrush(BoardStripStyle::accent());
            // Widened by the same 10 that setContentWidth() is given as padding below, so the
            // capsule fills the button; the two values must change together.
            painter.drawPath(LiquidGlass::continuousCapsule(r.adjusted(-10, 0, 10, 0)));
            painter.setFont(downloadFont());
            painter.setPen(QColor(0, 0, 0, 224));
            painter.drawText(r, Qt::AlignCenter, tr("Download"));
            painter.restore();
        },
        this);
    m_download->setText(tr("Download"));
    // Measured with the font the painter uses, so the label fits its content width exactly.
    m_download->setContentWidth([] { return QFontMetricsF(downloadFont()).horizontalAdvance(tr("Download")); }, 10);

    m_close = new BoardStripButton(
        QStringLiteral("closeButton"), buttonHeight,
        [](QPainter &painter, const QRectF &r) {
            SymbolIcon::paintAt(painter, QStringLiteral("xmark"), r.center(), 9, BoardStripStyle::secondary(),
                                SymbolIcon::Weight::bold);
        },
        this);
    m_close->setFixedButtonWidth(buttonHeight);
    m_close->addHoverPlate(false, std::move(reduceMotion));
    m_close->setToolTip(tr("Hide until the next version"));

    auto *row = new QHBoxLayout(this);
    // (30 - 22) / 2 = 4 centres the buttons in the capsule. With the bottom margin of 6 + 4 the
    // layout needs 4 + 22 + 10 = 36, the height sizeHint() gives.
    const int vertical = int((rowHeight - buttonHeight) / 2);
    row->setContentsMargins(int(outerSide + padLeft), vertical, int(outerSide + padRight), int(outerBottom) + vertical);
    row->setSpacing(int(spacing));
    // Pushes the buttons to the right; the space left over is where paintEvent() draws the text.
    row->addStretch(1);
    row->addWidget(m_download);
    row->addWidget(m_close);

    // The checker is looked at after the signal, so a listener that detaches or destroys it leaves
    // a null pointer here and the call is skipped.
    connect(m_download, &QAbstractButton::clicked, this, [this] {
        emit downloadClicked();
        if (m_checker)
            m_checker->openDownload();
    });
    connect(m_close, &QAbstractButton::clicked, this, [this] {
        emit dismissClicked();
        if (m_checker)
            m_checker->dismissBanner();
    });
    setVisible(false);
}

void UpdateBanner::setRelease(const std::optional<UpdateChecker::Release> &release)
{
    m_release = release;
    setVisible(release.has_value());
    update();
}

QString UpdateBanner::text() const { return m_release ? bannerText(m_release->version) : QString(); }

// Drops the connections to the former checker first, so attaching the same one twice does not
// double the updates. A null checker clears the release and thereby hides the banner.
void UpdateBanner::attach(UpdateChecker *checker)
{
    if (m_checker)
        disconnect(m_checker, nullptr, this, nullptr);
    m_checker = checker;
    if (!checker) {
        setRelease(std::nullopt);
        return;
    }
    connect(checker, &UpdateChecker::changed, this, [this] {
        if (m_checker)
            setRelease(m_checker->bannerRelease());
    });
    // The signal tells of later changes only; a release the checker already holds is taken over
    // here.
    setRelease(checker->bannerRelease());
}

QSize UpdateBanner::sizeHint() const { return QSize(BoardGeometry::boardSize, int(rowHeight + outerBottom)); }

void UpdateBanner::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF capsule(outerSide, 0, width() - 2 * outerSide, rowHeight);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 255, 255, 20));
    painter.drawPath(LiquidGlass::continuousCapsule(capsule));

    BoardStripStyle::SymbolText row;
    row.symbol = QStringLiteral("arrow.down.circle.fill");
    row.symbolPoints = symbolPoints;
    row.symbolColor = BoardStripStyle::accent();
    row.spacing = spacing;
    row.text = text();
    row.font = BoardStripStyle::font(10.5, QFont::DemiBold);
    row.textColor = BoardStripStyle::primary();
    // From the left padding to the download button, leading-aligned; a long version is elided.
    const qreal left = capsule.left() + padLeft;
    // The button is a direct child, so its geometry is in the banner's own coordinates.
    const qreal right = m_download->geometry().left() - spacing;
    const qreal room = std::max<qreal>(0, right - left);
    // SymbolText centres its row in the rectangle, so a rectangle of the row's natural width makes
    // it start at the left. A row of 160 in a room of 300 gets 160; one of 400 gets 300 and is
    // elided.
    row.paint(painter, QRectF(left, capsule.top(), std::min(row.width(), room), rowHeight));
}
