#pragma once

#include <QObject>
#include <QPointer>

#include <functional>

class ModelContext;
class UserNotificationCenter;

// Tells the user once, with a desktop notification, when notes of the context's store (any of
// its contexts) could not be saved while the board (which shows its own notice) is hidden.
// Told again only after a save succeeded and a later one failed.
class SaveFailureAlert : public QObject {
    Q_OBJECT
public:
    SaveFailureAlert(ModelContext &context, UserNotificationCenter *center, std::function<bool()> boardVisible,
                     QObject *parent = nullptr);

    static inline const QString identifier = QStringLiteral("vastrelkin.save-failed");

private:
    void update();

    QPointer<ModelContext> m_context;
    UserNotificationCenter *m_center;
    std::function<bool()> m_boardVisible;
    bool m_told = false;
};
