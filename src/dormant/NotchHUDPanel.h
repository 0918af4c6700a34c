#pragma once

#include <QPointer>
#include <QSize>
#include <QWidget>

class ModelContainer;

// Dormant: nothing creates this. Kept because the design names this panel and its window settings,
// though no feature opens it.
// A small heads-up strip that would expand into a panel, shown without taking
// activation. Nothing creates it; it keeps only its window settings and fields.
class NotchHUDPanel : public QWidget {
    Q_OBJECT
public:
    static constexpr QSize collapsedSize{260, 34};
    static constexpr QSize expandedSize{380, 260};

    explicit NotchHUDPanel(QWidget *parent = nullptr);

    bool isExpanded = false;
    ModelContainer *container = nullptr;
    QPointer<QWidget> hostingView;
};
