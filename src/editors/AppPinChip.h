#pragma once

#include "editors/NoteEditorServices.h"

#include <QAbstractButton>
#include <QIcon>
#include <QString>

#include <functional>
#include <optional>

// Switches whether the note is pinned to an application, naming the one it would be:
// the note's stored pin, else the last other application that was in front. Disabled
// while there is neither.
class AppPinChip : public QAbstractButton {
    Q_OBJECT
public:
    static inline const QString colorHex = QStringLiteral("#06D6A0");

    struct Look {
        QString text;
        bool showsIcon = false; // the application's icon, else the "macwindow" symbol
        qreal iconSaturation = 1.0;
        QString toolTip;
        bool enabled = true;

        friend bool operator==(const Look &, const Look &) = default;
    };
    // The stored pin when there is one, else the last other application.
    static std::optional<QString> targetBundleID(const std::optional<QString> &pinnedBundleID,
                                                 const std::optional<QString> &lastExternalBundleID);
    static Look look(bool isOn, const std::optional<QString> &targetBundleID, const std::optional<QString> &name,
                     bool hasIcon);

    using PinnedBundleID = std::function<std::optional<QString>()>;

    // `pinnedBundleID` is read at every refresh (none for the new-note form). Refreshes
    // itself when the last other application changes.
    AppPinChip(PinnedBundleID pinnedBundleID, const NoteEditorServices &services, QWidget *parent = nullptr);

    const Look &currentLook() const { return m_look; }
    std::optional<QString> target() const { return m_target; }
    // Reads the target, its name and icon again.
    void refresh();

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    PinnedBundleID m_pinned;
    NoteEditorServices m_services;
    std::optional<QString> m_target;
    std::optional<QIcon> m_icon;
    Look m_look;
};
