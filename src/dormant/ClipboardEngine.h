#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>

class ModelContainer;

// Dormant: nothing creates this. Kept because the store already holds clipboard items and the
// design names this engine for them.
// Would watch the clipboard into the store's clipboard items. Nothing creates
// it and it has no operations; the setting clipboardCaptureEnabled is never read.
class ClipboardEngine : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool isEnabled READ isEnabled WRITE setIsEnabled NOTIFY isEnabledChanged)
public:
    using QObject::QObject;

    bool isEnabled() const { return m_isEnabled; }
    void setIsEnabled(bool enabled)
    {
        if (enabled == m_isEnabled)
            return;
        m_isEnabled = enabled;
        emit isEnabledChanged();
    }

    QPointer<QTimer> timer;
    int lastChangeCount = 0;
    ModelContainer *container = nullptr;

signals:
    void isEnabledChanged();

private:
    bool m_isEnabled = false;
};
