#pragma once

#include <QWidget>

class QLineEdit;

// The filter bar under the tab bar: a capsule holding a magnifying glass and the plain
// search field "Search notes...". Every change of the field's text is reported; the
// board filters its list with it.
class BoardSearchBar : public QWidget {
    Q_OBJECT
public:
    explicit BoardSearchBar(QWidget *parent = nullptr);

    QString search() const;
    // Shows `search` without reporting it back.
    void setSearch(const QString &search);
    QLineEdit *field() const { return m_field; }
    // Puts the keyboard focus in the field.
    void focusField();

signals:
    void searchChanged(const QString &search);

private:
    QLineEdit *m_field;
    bool m_settingText = false;
};
