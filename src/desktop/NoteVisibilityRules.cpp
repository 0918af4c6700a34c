/*
 * Shows or hides one note window in answer to two signals, the front context and the workspace
 * mode, each handled on its own.
 */
#include "desktop/NoteVisibilityRules.h"

#include "model/Events.h"
#include "platform/WindowTraits.h"

NoteVisibilityRules::NoteVisibilityRules(QWidget &window, std::optional<QString> gitRepoPath,
                                         std::optional<QString> pinnedBundleID, bool isDaily3, Events &events)
    : m_window(window), m_gitRepoPath(std::move(gitRepoPath)), m_pinnedBundleID(std::move(pinnedBundleID)),
      m_isDaily3(isDaily3)
{
    // A note without a repository never hears of context changes, which lets contextChanged
    // dereference m_gitRepoPath unchecked.
    if (m_gitRepoPath)
        connect(&events, &Events::contextChanged, this, &NoteVisibilityRules::contextChanged);
    connect(&events, &Events::workspaceModeChanged, this, &NoteVisibilityRules::workspaceModeChanged);
}

void NoteVisibilityRules::contextChanged(const QString &gitRoot, const QString &bundleID)
{
    // A null QString equals an empty one, so without the isNull test a missing root would match an
    // empty path.
    const bool repoMatches = !gitRoot.isNull() && gitRoot == *m_gitRepoPath;
    bool show = repoMatches;
    if (m_pinnedBundleID)
        show = repoMatches && !bundleID.isNull() && bundleID == *m_pinnedBundleID;
    if (show)
        WindowTraits::showWithoutActivating(&m_window);
    else
        m_window.hide();
}

void NoteVisibilityRules::workspaceModeChanged(const QString &mode)
{
    if (mode == QLatin1String("deepWork")) {
        // Read before hide(), after which it would be false.
        m_wasVisibleBeforeDeepWork = m_window.isVisible();
        if (!m_isDaily3)
            m_window.hide();
    } else if (m_wasVisibleBeforeDeepWork) {
        WindowTraits::showWithoutActivating(&m_window);
    }
}
