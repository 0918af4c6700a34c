#pragma once

#include <QColor>
#include <QFont>
#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <optional>

// A display-only row of key caps for a text of key symbols ("⌘⇧T", "⌘⌫", "← → ↑ ↓"),
// one cap per key in this desktop's own key names ("Super", "Shift", "T"). Each cap is
// at least the style's minimum size and widens to fit a longer name such as "Super".
class KeyCaps : public QWidget {
public:
    struct Style {
        qreal fontPoints = 12;
        QFont::Weight weight = QFont::Medium;
        qreal padX = 7;         // space left and right of the text
        qreal padY = 2;         // space above and below it
        QSizeF minimumCap;      // a one-symbol cap is never smaller than this
        qreal cornerRadius = 5; // continuous corners
        qreal spacing = 4;      // between caps
        // Unset: the palette's text colour, with the fill at `fillOpacity` of it.
        std::optional<QColor> textColor;
        std::optional<QColor> fill;
        qreal fillOpacity = 0.1;
        std::optional<QColor> border; // drawn 1 wide inside the edge
    };
    // The small label of the settings rows.
    static Style labelStyle();
    // The large caps of the welcome's shortcut page.
    static Style largeStyle();

    explicit KeyCaps(const QString &keys, QWidget *parent = nullptr);
    KeyCaps(const QString &keys, const Style &style, QWidget *parent = nullptr);

    QString keys() const { return m_keys; }
    // The text of each cap, in order.
    QStringList capTexts() const { return m_caps; }
    // Each cap's frame inside the widget, in order.
    QList<QRectF> capRects() const;
    QFont capFont() const;

    // The cap texts for `keys`: one chord gives its keys in native names; otherwise each
    // space-separated group is one cap, chords inside it in native form.
    static QStringList capTextsFor(const QString &keys);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_keys;
    QStringList m_caps;
    Style m_style;
};
