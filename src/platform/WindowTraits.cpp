#include "platform/WindowTraits.h"

#include "platform/WindowTraitsBackend.h"

#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <memory>
#include <optional>

namespace {

WindowTraitsBackend &backend()
{
    static const std::unique_ptr<WindowTraitsBackend> made = WindowTraitsBackend::create();
    return *made;
}

// The traits of one window, kept as a child object of its QWindow so they live and die
// with it, re-applied each time the window is shown.
class TraitState : public QObject {
public:
    explicit TraitState(QWindow *window) : QObject(window), m_window(window)
    {
        setObjectName(QStringLiteral("vastrelkinWindowTraits"));
        window->installEventFilter(this);
    }

    static TraitState *of(const QWindow *window)
    {
        return window
            ? window->findChild<TraitState *>(QStringLiteral("vastrelkinWindowTraits"), Qt::FindDirectChildrenOnly)
            : nullptr;
    }
    static TraitState *ensure(QWindow *window)
    {
        TraitState *state = of(window);
        return state ? state : new TraitState(window);
    }

    std::optional<WindowLevel> level;
    std::optional<bool> allSpaces;
    std::optional<bool> skipTaskbarAndPager;
    std::optional<bool> clickThrough;
    std::optional<QRegion> inputRegion;
    bool hiddenFromCapture = false;

    WindowTraitValues values() const { return {level, allSpaces, skipTaskbarAndPager}; }

    // The Qt flags that carry the level and click-through; QWidget::setWindowFlags and
    // QWindow::setFlags by others replace them.
    void syncFlags()
    {
        if (!m_window)
            return;
        Qt::WindowFlags flags = m_window->flags();
        if (level) {
            flags.setFlag(Qt::WindowStaysOnTopHint, *level == WindowLevel::floating);
            flags.setFlag(Qt::WindowStaysOnBottomHint, *level == WindowLevel::desktop);
        }
        if (clickThrough)
            flags.setFlag(Qt::WindowTransparentForInput, *clickThrough);
        if (flags != m_window->flags())
            m_window->setFlags(flags);
    }

    // Applies the recorded EWMH traits: as properties before the window is mapped,
    // as requests to the window manager once it is.
    void apply()
    {
        if (!m_window || !m_window->handle())
            return;
        if (m_window->isVisible())
            sendRequests();
        else
            writeProperties();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The window manager builds a new frame on every map; an exposed window has one.
        if (watched == m_window && event->type() == QEvent::Expose && (clickThrough || inputRegion)
            && m_window->isExposed())
            applyInputShape();
        if (watched == m_window && event->type() == QEvent::Show) {
            // Sent after the native window exists and before it is mapped.
            syncFlags();
            writeProperties();
            // The window manager may rewrite state while it adopts the window; ask again
            // once the map went through.
            QTimer::singleShot(0, this, [this] {
                if (m_window && m_window->isVisible()) {
                    sendRequests();
                    applyInputShape();
                }
            });
        }
        return false;
    }

public:
    void applyInputShape()
    {
        if (!m_window || !m_window->handle())
            return;
        if (clickThrough && *clickThrough)
            backend().setInputPassThrough(m_window, true);
        else if (inputRegion)
            backend().setInputRegion(m_window, *inputRegion);
        else if (clickThrough)
            backend().setInputPassThrough(m_window, false);
    }

private:
    void writeProperties()
    {
        if (m_window && m_window->handle())
            backend().writeProperties(m_window, values());
    }
    void sendRequests()
    {
        if (m_window && m_window->handle())
            backend().sendRequests(m_window, values());
    }

    QPointer<QWindow> m_window;
};

} // namespace

void WindowTraits::setLevel(QWindow *window, WindowLevel level)
{
    if (!window)
        return;
    TraitState *state = TraitState::ensure(window);
    state->level = level;
    // Qt writes the same EWMH states from these flags whenever it changes the window's
    // flags; keeping them in step stops it from undoing the level.
    state->syncFlags();
    state->apply();
}

WindowLevel WindowTraits::level(const QWindow *window)
{
    const TraitState *state = TraitState::of(window);
    return state && state->level ? *state->level : WindowLevel::normal;
}

void WindowTraits::setAllSpaces(QWindow *window, bool on)
{
    if (!window)
        return;
    TraitState *state = TraitState::ensure(window);
    state->allSpaces = on;
    state->apply();
}

bool WindowTraits::allSpaces(const QWindow *window)
{
    const TraitState *state = TraitState::of(window);
    return state && state->allSpaces.value_or(false);
}

void WindowTraits::setSkipTaskbarAndPager(QWindow *window, bool on)
{
    if (!window)
        return;
    TraitState *state = TraitState::ensure(window);
    state->skipTaskbarAndPager = on;
    state->apply();
}

bool WindowTraits::skipTaskbarAndPager(const QWindow *window)
{
    const TraitState *state = TraitState::of(window);
    return state && state->skipTaskbarAndPager.value_or(false);
}

void WindowTraits::setClickThrough(QWindow *window, bool on)
{
    if (!window)
        return;
    TraitState *state = TraitState::ensure(window);
    state->clickThrough = on;
    state->syncFlags();
    // Qt's flag shapes the client only; a mapped window's frame needs it too.
    if (window->isVisible())
        state->applyInputShape();
}

void WindowTraits::setInputRegion(QWindow *window, const QRegion &region)
{
    if (!window)
        return;
    TraitState *state = TraitState::ensure(window);
    state->inputRegion = region;
    if (window->isVisible())
        state->applyInputShape();
}

QRegion WindowTraits::inputRegion(const QWindow *window)
{
    const TraitState *state = TraitState::of(window);
    return state && state->inputRegion ? *state->inputRegion : QRegion();
}

bool WindowTraits::clickThrough(const QWindow *window)
{
    return window && window->flags().testFlag(Qt::WindowTransparentForInput);
}

void WindowTraits::setHiddenFromScreenCapture(QWindow *window, bool hidden)
{
    // X11 offers no way to keep a window out of capture; the state is kept for readers.
    if (window)
        TraitState::ensure(window)->hiddenFromCapture = hidden;
}

bool WindowTraits::hiddenFromScreenCapture(const QWindow *window)
{
    const TraitState *state = TraitState::of(window);
    return state && state->hiddenFromCapture;
}

void WindowTraits::setOpacity(QWindow *window, qreal opacity)
{
    if (!window)
        return;
    window->setOpacity(opacity);
    // Qt writes the opacity property without flushing; a fade step must reach the
    // compositor now, not with the next unrelated request.
    backend().flush();
}

void WindowTraits::setOpacity(QWidget *widget, qreal opacity)
{
    if (!widget)
        return;
    widget->window()->setWindowOpacity(opacity);
    setOpacity(windowOf(widget), opacity);
}

void WindowTraits::showWithoutActivating(QWidget *widget)
{
    if (!widget)
        return;
    QWidget *top = widget->window();
    const bool was = top->testAttribute(Qt::WA_ShowWithoutActivating);
    top->setAttribute(Qt::WA_ShowWithoutActivating, true);
    top->show();
    top->raise();
    top->setAttribute(Qt::WA_ShowWithoutActivating, was);
}

bool WindowTraits::canHideFromScreenCapture() { return false; }

QString WindowTraits::screenCaptureUnavailableNote() { return QStringLiteral("Not available on this desktop."); }

QWindow *WindowTraits::windowOf(QWidget *widget)
{
    if (!widget)
        return nullptr;
    QWidget *top = widget->window();
    if (!top->windowHandle())
        top->winId();
    return top->windowHandle();
}

namespace {

// Keeps the widget's own idea of its flags in step with its window's, without the
// re-creation (and hiding) that QWidget::setWindowFlags would cause.
void syncWidgetFlags(QWidget *widget, QWindow *window)
{
    if (widget && window)
        widget->window()->overrideWindowFlags(window->flags());
}

// The traits asked for a widget, kept on the widget itself: QWidget::setWindowFlags and
// re-parenting replace its native window, and the new one gets them again.
class WidgetTraits : public QObject {
public:
    explicit WidgetTraits(QWidget *widget) : QObject(widget), m_widget(widget)
    {
        setObjectName(QStringLiteral("vastrelkinWidgetTraits"));
        widget->installEventFilter(this);
    }
    static WidgetTraits *ensure(QWidget *widget)
    {
        auto *keeper =
            widget->findChild<WidgetTraits *>(QStringLiteral("vastrelkinWidgetTraits"), Qt::FindDirectChildrenOnly);
        return keeper ? keeper : new WidgetTraits(widget);
    }

    std::optional<WindowLevel> level;
    std::optional<bool> allSpaces;
    std::optional<bool> skipTaskbarAndPager;
    std::optional<bool> clickThrough;

    WindowTraitValues values() const { return {level, allSpaces, skipTaskbarAndPager}; }
    std::optional<bool> hiddenFromCapture;

    void applyTo(QWindow *window)
    {
        if (!window)
            return;
        if (level)
            WindowTraits::setLevel(window, *level);
        if (allSpaces)
            WindowTraits::setAllSpaces(window, *allSpaces);
        if (skipTaskbarAndPager)
            WindowTraits::setSkipTaskbarAndPager(window, *skipTaskbarAndPager);
        if (clickThrough)
            WindowTraits::setClickThrough(window, *clickThrough);
        if (hiddenFromCapture)
            WindowTraits::setHiddenFromScreenCapture(window, *hiddenFromCapture);
        syncWidgetFlags(m_widget, window);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // A new native window, or a show after the widget's flags were set anew (the
        // widget's show event comes before its window is mapped).
        if (watched == m_widget && (event->type() == QEvent::WinIdChange || event->type() == QEvent::Show)
            && m_widget->windowHandle())
            applyTo(m_widget->windowHandle());
        return false;
    }

private:
    QWidget *m_widget;
};

template <typename Member, typename Value>
void setForWidget(QWidget *widget, Member member, Value value)
{
    if (!widget)
        return;
    QWidget *top = widget->window();
    WidgetTraits *keeper = WidgetTraits::ensure(top);
    keeper->*member = value;
    keeper->applyTo(WindowTraits::windowOf(top));
}

} // namespace

void WindowTraits::setLevel(QWidget *widget, WindowLevel level) { setForWidget(widget, &WidgetTraits::level, level); }

void WindowTraits::setAllSpaces(QWidget *widget, bool on) { setForWidget(widget, &WidgetTraits::allSpaces, on); }

void WindowTraits::setSkipTaskbarAndPager(QWidget *widget, bool on)
{
    setForWidget(widget, &WidgetTraits::skipTaskbarAndPager, on);
}

void WindowTraits::setClickThrough(QWidget *widget, bool on) { setForWidget(widget, &WidgetTraits::clickThrough, on); }

void WindowTraits::setHiddenFromScreenCapture(QWidget *widget, bool hidden)
{
    setForWidget(widget, &WidgetTraits::hiddenFromCapture, hidden);
}
