/*
 * Runs a paged welcome: fixed-size pages that slide and fade into each other, with dots, a Back
 * button and a primary button below. Back and the primary button lead to go, which sets m_page at
 * once and starts a spring; applyTransition draws each step and settle puts the widgets into their
 * resting state. While m_transition is set the transition owns the pages' geometry, and at other
 * times placePages does. Separately, a timer polls the trust state and passes changes to the last
 * page's art.
 */
#include "settings/WelcomeView.h"

#include "look/Animation.h"
#include "look/CardFaceFonts.h"
#include "platform/Accessibility.h"
#include "platform/KeyChordText.h"
#include "settings/KeyCaps.h"
#include "settings/WelcomePageArt.h"
#include "settings/WelcomePageDots.h"
#include "settings/WelcomePrimaryButton.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <QWindow>

#include <algorithm>

namespace {
constexpr int artHeight = 90;
constexpr int bodyMaxWidth = 340;
constexpr int pageSpacing = 18;
constexpr int pagePadX = 24;
constexpr int barPadX = 24, barPadBottom = 22;
constexpr int backTrailingPad = 10;
const QColor secondary = QColor::fromRgbF(1, 1, 1, 0.55f);

Animation::Spring pageSpring() { return Animation::Spring::fromResponse(0.4, 0.85); }

QString rgba(const QColor &c)
{
    return QStringLiteral("rgba(%1, %2, %3, %4)").arg(c.red()).arg(c.green()).arg(c.blue()).arg(c.alphaF());
}
} // namespace

QList<WelcomeView::PageText> WelcomeView::pageTexts()
{
    return {
        {QStringLiteral("Stick a thought, anywhere"),
         QStringLiteral("Press this from any app to open your board. The Vastrelkin icon in the tray works too.")},
        {QStringLiteral("Done? Crush it."),
         KeyChordText::native(QString::fromUtf8("Click the circle on a note and it crumples into the Trash. "
                                                "Keyboard: arrow keys to pick a note, ⌘⌫ to crush. ⌘Z undoes."))},
        {QStringLiteral("Let notes find the Trash"),
         QStringLiteral("No permission is needed on this desktop: the paper ball flies to the Trash's estimated "
                        "place, or to one stored earlier. Nothing is sent anywhere.")},
    };
}

// The body reads m_services, since the services parameter has already been moved from. The pages
// must exist before the buttons are connected, as go indexes m_pages and m_pageFades.
WelcomeView::WelcomeView(std::function<void()> onFinish, Services services, QWidget *parent)
    : QWidget(parent), m_onFinish(std::move(onFinish)), m_services(std::move(services)), m_drag(m_services.windowMove)
{
    setObjectName(QStringLiteral("welcomeView"));
    setFixedSize(viewWidth, viewHeight);
    setAttribute(Qt::WA_TranslucentBackground);
    QPalette dark = palette();
    dark.setColor(QPalette::WindowText, Qt::white);
    dark.setColor(QPalette::Text, Qt::white);
    dark.setColor(QPalette::ButtonText, Qt::white);
    setPalette(dark);

    // Without a probe the process counts as trusted, so the art shows the pill rather than a
    // button with nothing to ask.
    m_axTrusted = m_services.isTrusted ? m_services.isTrusted() : true;
    // The child buttons ask through this, so they follow the same source as the page transition,
    // read afresh at each animation.
    const std::function<bool()> motion = [this] { return reduceMotion(); };

    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);

    m_pageArea = new QWidget(this);
    m_pageArea->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // The pages sit in this area without a layout, so its resizes have to be watched to keep them
    // filling it.
    m_pageArea->installEventFilter(this);
    root->addWidget(m_pageArea, 1);

    const QList<PageText> texts = pageTexts();
    auto *keys = new KeyCaps(QString::fromUtf8(KeyChordText::globalChord), KeyCaps::largeStyle());
    keys->setObjectName(QStringLiteral("welcomeShortcutKeys"));
    m_accessibilityArt = new WelcomeAccessibilityArt(m_axTrusted, m_services.requestTrust, nullptr, motion);
    m_accessibilityArt->setPermissionExists(!m_services.hasPermission || m_services.hasPermission());
    // The order must match pageTexts, as text and art are paired by index. The arts have no parent
    // yet; pageLayout gives them one.
    const QList<QWidget *> arts = {keys, new WelcomeCrushArt, m_accessibilityArt};
    for (int i = 0; i < pageCount; ++i) {
        QWidget *page = pageLayout(texts.at(i), arts.at(i));
        page->setObjectName(QStringLiteral("welcomePage%1").arg(i));
        auto *fade = new QGraphicsOpacityEffect(page);
        // The effect is enabled only during a transition, so a page at rest is painted directly
        // instead of through an offscreen picture.
        fade->setEnabled(false);
        page->setGraphicsEffect(fade);
        page->setVisible(i == 0);
        m_pages << page;
        m_pageFades << fade;
    }

    auto *bar = new QHBoxLayout;
    bar->setContentsMargins(barPadX, 0, barPadX, barPadBottom);
    bar->setSpacing(8);
    m_dots = new WelcomePageDots(pageCount, this);
    m_dots->setObjectName(QStringLiteral("welcomeDots"));
    bar->addWidget(m_dots, 0, Qt::AlignVCenter);
    bar->addStretch(1);

    // The holder carries the button together with its trailing 10, so hiding it removes both from
    // the bar and the fade covers both.
    m_backHolder = new QWidget(this);
    auto *backLayout = new QHBoxLayout(m_backHolder);
    backLayout->setContentsMargins(0, 0, backTrailingPad, 0);
    m_back = new QPushButton(backText, m_backHolder);
    m_back->setObjectName(QStringLiteral("welcomeBack"));
    m_back->setFlat(true);
    m_back->setCursor(Qt::PointingHandCursor);
    m_back->setFont(CardFaceFonts::font(13, QFont::Normal));
    m_back->setStyleSheet(
        QStringLiteral("QPushButton { color: %1; background: transparent; border: none; padding: 0; }")
            .arg(rgba(secondary)));
    backLayout->addWidget(m_back);
    m_backFade = new QGraphicsOpacityEffect(m_backHolder);
    m_backFade->setEnabled(false);
    m_backHolder->setGraphicsEffect(m_backFade);
    m_backHolder->hide();
    bar->addWidget(m_backHolder, 0, Qt::AlignVCenter);

    m_primary = new WelcomePrimaryButton(nextText, this, motion);
    m_primary->setObjectName(QStringLiteral("welcomePrimary"));
    bar->addWidget(m_primary, 0, Qt::AlignVCenter);
    root->addLayout(bar);

    // On the first page this would ask for -1, which go clamps to 0 and then ignores as the
    // current page.
    connect(m_back, &QPushButton::clicked, this, [this] { go(m_page - 1); });
    connect(m_primary, &QPushButton::clicked, this, &WelcomeView::pressPrimary);
    // Return presses the primary button on every page, whichever control has the focus.
    for (int key : {Qt::Key_Return, Qt::Key_Enter}) {
        // Return and the keypad's Enter are separate keys and need a shortcut each. Going through
        // click also emits pressed and released, so the button's spring plays as for the mouse.
        auto *shortcut = new QShortcut(QKeySequence(key), this);
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, m_primary, &QPushButton::click);
    }

    m_poll.setInterval(pollIntervalMs);
    m_poll.setTimerType(Qt::PreciseTimer);
    connect(&m_poll, &QTimer::timeout, this, &WelcomeView::refreshTrust);
    m_poll.start();
}

// With empty services each default applies: trusted, permission present, and the shared
// reduce-motion setting.
WelcomeView::WelcomeView(std::function<void()> onFinish, QWidget *parent)
    : WelcomeView(std::move(onFinish), Services{}, parent)
{
}

WelcomeView::~WelcomeView() = default;

QVariantAnimation *WelcomeView::transition() const { return m_transition.data(); }

QWidget *WelcomeView::pageLayout(const PageText &text, QWidget *art)
{
    auto *page = new QWidget(m_pageArea);
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(pagePadX, 0, pagePadX, 0);
    column->setSpacing(pageSpacing);
    // Has to stay the column's first item, because setStretch below addresses it by index 0.
    column->addSpacerItem(new QSpacerItem(0, 20, QSizePolicy::Minimum, QSizePolicy::Expanding));

    art->setParent(page);
    art->setFixedHeight(artHeight);
    column->addWidget(art, 0, Qt::AlignHCenter);

    auto *title = new QLabel(text.title, page);
    title->setObjectName(QStringLiteral("welcomeTitle"));
    title->setTextFormat(Qt::PlainText);
    title->setAlignment(Qt::AlignCenter);
    title->setFont(CardFaceFonts::font(22, QFont::Bold, CardFaceFonts::Design::rounded));
    title->setStyleSheet(QStringLiteral("color: white;"));
    column->addWidget(title, 0, Qt::AlignHCenter);

    auto *body = new QLabel(text.body, page);
    body->setObjectName(QStringLiteral("welcomeBody"));
    body->setTextFormat(Qt::PlainText);
    body->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    body->setWordWrap(true);
    body->setFont(CardFaceFonts::font(13, QFont::Normal));
    body->setStyleSheet(QStringLiteral("color: %1;").arg(rgba(secondary)));
    // Wraps at 340, or at the view's width less 48 of padding if that is smaller.
    body->setFixedWidth(std::min(bodyMaxWidth, viewWidth - 2 * pagePadX));
    body->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Minimum);
    column->addWidget(body, 0, Qt::AlignHCenter);

    column->addStretch(1);
    column->setStretch(0, 1); // the two spacers share what the page leaves
    return page;
}

bool WelcomeView::reduceMotion() const
{
    return m_services.reduceMotion ? m_services.reduceMotion() : Accessibility::sharedReduceMotion();
}

// Called by the timer at each interval. The comparison spares the art a visibility update when
// nothing has changed.
void WelcomeView::refreshTrust()
{
    m_axTrusted = m_services.isTrusted ? m_services.isTrusted() : true;
    if (m_accessibilityArt->trusted() != m_axTrusted)
        m_accessibilityArt->setTrusted(m_axTrusted);
}

// Moves on until the last page and finishes there. The callback is copied to a local before the
// call, so the function object survives if the view that holds m_onFinish is deleted while it
// runs.
void WelcomeView::pressPrimary()
{
    if (m_page < pageCount - 1) {
        go(m_page + 1);
        return;
    }
    // The permission is offered, never required. The finish may release this view.
    if (auto finish = m_onFinish)
        finish();
}

// Changes the page with a transition. An index out of range is clamped, and asking for the current
// page does nothing.
void WelcomeView::go(int index)
{
    index = std::clamp(index, 0, pageCount - 1);
    if (index == m_page)
        return;
    if (m_transition) {
        // stop does not emit finished, so the end callback will not run and settle has to be
        // called here. m_page still names the interrupted transition's target, so the view jumps
        // there before the new slide begins.
        m_transition->stop();
        settle();
    }
    const int from = m_page;
    m_page = index;
    m_transitionFrom = from;
    m_primary->setText(m_page < pageCount - 1 ? nextText : startText);
    m_primary->updateGeometry();

    // Read before the holder may be shown below, since applyTransition compares it with the state
    // after the change to tell whether Back should fade.
    m_backWasShown = m_backHolder->isVisible();
    if (m_page >= 1)
        m_backHolder->show();
    for (int i : {from, index}) {
        m_pageFades.at(i)->setEnabled(true);
        m_pages.at(i)->show();
        m_pages.at(i)->raise();
    }
    m_backFade->setEnabled(true);
    // Puts both pages and the opacities at their start before the first animation step; otherwise
    // the coming page could appear for a moment at its resting place.
    applyTransition(from, index, 0);
    m_transition = Animation::spring(
        this, 0.0, 1.0, pageSpring(),
        [this, from, index](const QVariant &t) { applyTransition(from, index, t.toReal()); }, [this] { settle(); },
        reduceMotion());
}

// With an area 400 wide, progress 0.25 puts the leaving page at -100 with opacity 0.75 and the
// coming one at 300 with 0.25. The spring may pass 1: at 1.02 the pages sit at -408 and -8, while
// the opacities are clamped to 0 and 1. The width is read at each step, so a resize in mid-slide
// is picked up by the next one.
void WelcomeView::applyTransition(int from, int to, qreal progress)
{
    const int w = m_pageArea->width();
    const QRect area(QPoint(0, 0), m_pageArea->size());
    // The leaving page slides to the leading edge, the coming one from the trailing edge.
    m_pages.at(from)->setGeometry(area.translated(-qRound(progress * w), 0));
    m_pages.at(to)->setGeometry(area.translated(qRound((1 - progress) * w), 0));
    const qreal shown = std::clamp(progress, 0.0, 1.0);
    m_pageFades.at(from)->setOpacity(1 - shown);
    m_pageFades.at(to)->setOpacity(shown);
    m_dots->setProgress(from, to, progress);
    // Back exists from the second page on. Going from 0 to 1 fades it in and from 1 to 0 fades it
    // out; between 1 and 2 its opacity is not written.
    const bool backAfter = to >= 1;
    if (backAfter != m_backWasShown)
        m_backFade->setOpacity(backAfter ? shown : 1 - shown);
}

// Brings everything to rest on m_page, after a finished or an interrupted transition. Clearing
// m_transition first hands the geometry back to the resize handling.
void WelcomeView::settle()
{
    m_transition.clear();
    for (int i = 0; i < pageCount; ++i) {
        m_pageFades.at(i)->setEnabled(false);
        m_pages.at(i)->setVisible(i == m_page);
    }
    placePages();
    m_dots->setPage(m_page);
    m_backFade->setEnabled(false);
    // Back was kept visible through its fade out; on the first page it is hidden only now.
    m_backHolder->setVisible(m_page >= 1);
    m_backWasShown = m_backHolder->isVisible();
}

void WelcomeView::placePages()
{
    for (QWidget *page : m_pages)
        page->setGeometry(QRect(QPoint(0, 0), m_pageArea->size()));
}

bool WelcomeView::eventFilter(QObject *watched, QEvent *event)
{
    // During a transition applyTransition places the pages, and placing them here would make both
    // jump to the origin.
    if (watched == m_pageArea && event->type() == QEvent::Resize && !m_transition)
        placePages();
    return QWidget::eventFilter(watched, event);
}

void WelcomeView::mousePressEvent(QMouseEvent *event)
{
    // The window moves by dragging its background, once the press travels.
    if (m_drag.press(*event)) {
        event->accept();
        return;
    }
    QWidget::mousePressEvent(event);
}

void WelcomeView::mouseMoveEvent(QMouseEvent *event)
{
    // The drag gets the event first, and what it declines goes on to QWidget.
    if (m_drag.move(*event, window()->windowHandle())) {
        event->accept();
        return;
    }
    QWidget::mouseMoveEvent(event);
}

void WelcomeView::mouseReleaseEvent(QMouseEvent *event)
{
    // Unlike press and move, a release goes to both the drag and the base class.
    m_drag.release(event->globalPosition().toPoint());
    QWidget::mouseReleaseEvent(event);
}
