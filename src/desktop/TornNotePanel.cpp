#include "desktop/TornNotePanel.h"

#include "model/SettingsKeys.h"
#include "model/ColorHex.h"
#include "model/Events.h"
#include "model/Task.h"
#include "model/TextPreview.h"
#include "model/Theme.h"
#include "platform/Defaults.h"
#include "platform/WindowTraits.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

TornNotePanel::TornNotePanel(Task *task, ModelContainer *container, std::function<void()> onRedock, QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint)
    , m_taskID(task ? task->id() : QUuid())
    , m_task(task)
    , m_container(container)
    , m_onRedock(std::move(onRedock))
    , m_pinnedBundleID(task ? task->pinnedBundleID() : std::nullopt)
    , m_gitRepoPath(task ? task->gitRepoPath() : std::nullopt)
{
    setObjectName(QStringLiteral("tornNotePanel"));
    setWindowTitle(windowTitleText);
    setAttribute(Qt::WA_ShowWithoutActivating, false);
    setFixedSize(panelWidth, panelHeight);

    m_text = new QLabel(this);
    m_text->setObjectName(QStringLiteral("tornNoteText"));
    m_text->setTextFormat(Qt::PlainText);
    m_text->setWordWrap(true);
    m_text->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 18, 16, 16);
    layout->addWidget(m_text);

    if (task)
        connect(task, &PersistentModel::changed, this, &TornNotePanel::refresh);
    connect(&Events::shared(), &Events::noteDisplayModeChanged, this, &TornNotePanel::applyDisplayMode);
    connect(&Events::shared(), &Events::notePrivacyChanged, this, &TornNotePanel::applySharing);
    connect(&Events::shared(), &Events::taskDidUpdate, this, [this](const QUuid &id) {
        if (id == m_taskID) {
            applySharing();
            refresh();
        }
    });

    WindowTraits::setSkipTaskbarAndPager(this, true);
    WindowTraits::setAllSpaces(this, true);
    refresh();
    applyDisplayMode();
    applySharing();
}

TornNotePanel::~TornNotePanel() = default;

Task *TornNotePanel::task() const { return m_task.data(); }

void TornNotePanel::refresh()
{
    if (!m_task)
        return;
    m_paperHex = m_task->colorHex();
    // The window shows a dozen lines or so; a label lays out all it is given.
    m_text->setText(TextPreview::head(m_task->text(), 40, 4000));
    QPalette pal = m_text->palette();
    pal.setColor(QPalette::WindowText, inkOnPaper(m_paperHex));
    m_text->setPalette(pal);
    update();
}

void TornNotePanel::applyDisplayMode()
{
    const NoteDisplayMode mode = currentNoteDisplayMode(Defaults::standard());
    WindowTraits::setLevel(this, mode == NoteDisplayMode::desktop ? WindowLevel::desktop : WindowLevel::floating);
    WindowTraits::setClickThrough(this, mode == NoteDisplayMode::mouseThrough);
}

void TornNotePanel::applySharing()
{
    const bool hidden = Defaults::standard().boolOr(SettingsKeys::hideFromScreenShare, false)
        || (m_task && m_task->isPrivate().value_or(false))
        || currentNoteDisplayMode(Defaults::standard()) == NoteDisplayMode::mouseThrough;
    WindowTraits::setHiddenFromScreenCapture(this, hidden);
}

void TornNotePanel::redock()
{
    if (m_onRedock)
        m_onRedock();
}

void TornNotePanel::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), colorFromHex(m_paperHex.isEmpty() ? notePalette().value(0) : m_paperHex));
}

void TornNotePanel::mouseDoubleClickEvent(QMouseEvent *)
{
    // Until the desktop note's own controls exist, a double click returns it to the board.
    redock();
}
