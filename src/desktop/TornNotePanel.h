#pragma once

#include <QPointer>
#include <QString>
#include <QUuid>
#include <QWidget>

#include <functional>
#include <optional>

class ModelContainer;
class QLabel;
class Task;

// A note on the desktop: a 250 x 230 frameless tool window of its own, made only
// by the board's tear-off, not yet shown (the caller places and shows it).
// This face shows the note's text on its paper colour.
class TornNotePanel : public QWidget {
    Q_OBJECT
public:
    static constexpr int panelWidth = 250;
    static constexpr int panelHeight = 230;
    static inline const QString windowTitleText = QStringLiteral("Vastrelkin Note");

    TornNotePanel(Task *task, ModelContainer *container, std::function<void()> onRedock, QWidget *parent = nullptr);
    ~TornNotePanel() override;

    QUuid taskID() const { return m_taskID; }
    Task *task() const;
    ModelContainer *container() const { return m_container; }
    // Copied from the note when the window was made.
    const std::optional<QString> &pinnedBundleID() const { return m_pinnedBundleID; }
    const std::optional<QString> &gitRepoPath() const { return m_gitRepoPath; }

    // Re-applies the level and click-through of the stored noteDisplayMode.
    void applyDisplayMode();
    // Re-applies hiding from screen capture (the setting, the note's private flag).
    void applySharing();
    // Hands the note back to the board (the window's return control).
    void redock();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    void refresh();

    QUuid m_taskID;
    QPointer<Task> m_task;
    ModelContainer *m_container;
    std::function<void()> m_onRedock;
    std::optional<QString> m_pinnedBundleID;
    std::optional<QString> m_gitRepoPath;
    QLabel *m_text = nullptr;
    QString m_paperHex;
};
