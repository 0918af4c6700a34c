#pragma once

#include <QLabel>

class ModelContext;

// Shown on the board while notes wait to be saved after a failed save (a full disk, a store
// locked by another program, a read-only file), saying why; it goes when a retry succeeds.
class SaveProblemNotice : public QLabel {
    Q_OBJECT
public:
    explicit SaveProblemNotice(QWidget *parent = nullptr);

    // The words for a failure of the store; `reason` is the store's own text.
    static QString text(const QString &reason);
    // Follows the failed-save state of the context's store (every context of it).
    void follow(ModelContext *context);
    // Across the top of the parent, below the header, over everything else.
    void place();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void update(bool failed, const QString &reason);
};
