#pragma once

#include "editors/NoteFormOptions.h"

#include <QAbstractButton>
#include <QPointer>

#include <QMenu>

// One option chip: symbol and title in 10-point semibold on a capsule. With a menu, a
// click opens it under the chip (the menu's items set the form's state).
class OptionChip : public QAbstractButton {
    Q_OBJECT
public:
    explicit OptionChip(QWidget *parent = nullptr);

    const NoteFormOptions::ChipLook &look() const { return m_look; }
    void setLook(const NoteFormOptions::ChipLook &look);

    // Not owned (usually a child of the chip).
    void setMenu(QMenu *menu);
    QMenu *menu() const { return m_menu; }

    QSize sizeHint() const override;

    static QFont chipFont();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void openMenu();

    NoteFormOptions::ChipLook m_look;
    QPointer<QMenu> m_menu;
};
