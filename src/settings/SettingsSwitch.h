#pragma once

#include <QAbstractButton>

// The on/off switch of the settings rows: a capsule with a round knob, filled with
// the palette's highlight while on. Checkable; a click or Space flips it.
class SettingsSwitch : public QAbstractButton {
    Q_OBJECT
public:
    explicit SettingsSwitch(QWidget *parent = nullptr);

    QSize sizeHint() const override { return {38, 22}; }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;
};
