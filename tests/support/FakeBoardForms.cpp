/*
 * Builds a plain form from a title and a back button, for tests that need a form to open and
 * close.
 */
#include "support/FakeBoardForms.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

QWidget *fakeBoardForm(const QString &title, std::function<void()> back, QWidget *parent)
{
    auto *form = new QWidget(parent);
    form->setObjectName(QStringLiteral("FakeBoardForm"));
    auto *layout = new QVBoxLayout(form);
    layout->setContentsMargins(18, 18, 18, 18);
    auto *backButton = new QPushButton(QStringLiteral("Wall"), form);
    backButton->setObjectName(QStringLiteral("BoardFormBack"));
    backButton->setFlat(true);
    // With the form as context, the connection ends with it. The callback is copied and may be
    // empty.
    QObject::connect(backButton, &QPushButton::clicked, form, [back] {
        if (back)
            back();
    });
    layout->addWidget(backButton, 0, Qt::AlignLeft);
    layout->addWidget(new QLabel(title, form), 1, Qt::AlignCenter);
    return form;
}
