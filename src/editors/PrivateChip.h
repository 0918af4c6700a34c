#pragma once

#include <QAbstractButton>
#include <QString>

// Switches the form's private flag: a lock, closed and violet while on, open and white
// while off. Where the desktop cannot keep windows out of screen capture it is shown
// disabled with a note saying so (the stored flag still travels with the note).
class PrivateChip : public QAbstractButton {
    Q_OBJECT
public:
    static inline const QString colorHex = QStringLiteral("#B79CFF");

    struct Look {
        QString symbol;
        QString toolTip;
        bool enabled = true;

        friend bool operator==(const Look &, const Look &) = default;
    };
    static Look look(bool isOn, bool canHideFromScreenCapture);

    explicit PrivateChip(bool canHideFromScreenCapture, QWidget *parent = nullptr);

    const Look &currentLook() const { return m_look; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void refresh();

    bool m_canHide;
    Look m_look;
};
