#pragma once

#include <QList>
#include <QString>
#include <QWidget>

class QLabel;
class QVBoxLayout;
class QHBoxLayout;
class SettingsSection;

// One row of a grouped form: a title with an optional subtitle line beneath it in the
// smaller secondary style, and a control at the trailing end.
class SettingsRow : public QWidget {
    Q_OBJECT
public:
    SettingsRow(const QString &title, const QString &subtitle, QWidget *trailing, QWidget *parent = nullptr);

    QLabel *titleLabel() const { return m_title; }
    QLabel *subtitleLabel() const { return m_subtitle; }
    QWidget *trailing() const { return m_trailing; }
    // An empty text hides the line.
    void setSubtitle(const QString &text);

private:
    QLabel *m_title;
    QLabel *m_subtitle;
    QWidget *m_trailing;
};

// A form in the grouped style: sections of rows on inset rounded panels, each section
// with an optional header above it. Its height is fixed.
class SettingsForm : public QWidget {
    Q_OBJECT
public:
    SettingsForm(int height, QWidget *parent = nullptr);

    SettingsSection *addSection(const QString &header = QString());
    int formHeight() const { return m_height; }

    // Texts of this look, shared by every tab.
    static QFont titleFont();
    static QFont subtitleFont();
    static QFont captionFont();
    static QLabel *makeLabel(const QString &text, const QFont &font, QWidget *parent);
    static void setSecondary(QLabel *label);

private:
    int m_height;
    QVBoxLayout *m_layout;
};

// The rounded panel of one section; a hairline separates its rows.
class SettingsSection : public QWidget {
    Q_OBJECT
public:
    explicit SettingsSection(QWidget *parent = nullptr);

    SettingsRow *addRow(const QString &title, const QString &subtitle = QString(), QWidget *trailing = nullptr);
    // A row of free content.
    void addWidget(QWidget *widget);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QVBoxLayout *m_layout;
    QList<QWidget *> m_rows;
};
