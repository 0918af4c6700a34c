#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>

// The seven paper colours as round swatches; the one whose hex text equals the chosen
// colour exactly wears a white ring. A tap calls `chosen` with the swatch's text, also for
// the swatch already chosen.
class ColorSwatchRow : public QWidget {
    Q_OBJECT
public:
    static constexpr qreal swatchSize = 20;
    static constexpr qreal spacing = 8;

    ColorSwatchRow(QStringList colors, std::function<void(const QString &)> chosen, QWidget *parent = nullptr);

    QString selected() const { return m_selected; }
    void setSelected(const QString &hex);
    // The swatch under a point, -1 for none.
    int swatchAt(QPointF point) const;
    QRectF swatchRect(int index) const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QStringList m_colors;
    std::function<void(const QString &)> m_chosen;
    QString m_selected;
    int m_pressed = -1;
};
