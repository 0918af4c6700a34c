#pragma once

#include <QObject>
#include <QString>
#include <QWidget>

#include <optional>

class Events;

// When a desktop note's window shows by what the user is doing: a note bound to a
// repository shows only while that repository (and its pinned application, if any) is in
// front; deep-work mode hides every note but the daily three, and leaving it brings back
// what was shown.
class NoteVisibilityRules : public QObject {
public:
    NoteVisibilityRules(QWidget &window, std::optional<QString> gitRepoPath, std::optional<QString> pinnedBundleID,
                        bool isDaily3, Events &events);

private:
    void contextChanged(const QString &gitRoot, const QString &bundleID);
    void workspaceModeChanged(const QString &mode);

    QWidget &m_window;
    std::optional<QString> m_gitRepoPath;
    std::optional<QString> m_pinnedBundleID;
    bool m_isDaily3 = false;
    bool m_wasVisibleBeforeDeepWork = false;
};
