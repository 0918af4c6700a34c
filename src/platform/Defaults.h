#pragma once

#include <QDateTime>
#include <QObject>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <optional>

// Typed user defaults: a flat JSON object in a file, written atomically (0600).
// Booleans, texts, numbers and dates keep their types; registered defaults live
// in memory only and are never written. Reading gives the stored value, else the
// registered default, else an invalid QVariant. A file that cannot be parsed is
// moved aside to "<file>.corrupt" and the defaults start empty.
class Defaults : public QObject {
    Q_OBJECT
public:
    // `filePath` empty: an in-memory store that never touches the disk (tests).
    explicit Defaults(QString filePath = QString(), QObject *parent = nullptr);
    ~Defaults() override;

    // The standard domain of the running application ($XDG_CONFIG_HOME/<app id>/settings.json).
    // The application installs it at launch; tests install their own or leave it in memory.
    static Defaults &standard();
    static void setStandard(Defaults *defaults);
    static QString standardFilePath();

    QVariant value(const QString &key) const;
    bool contains(const QString &key) const; // stored, not registered
    void setValue(const QString &key, const QVariant &value);
    void remove(const QString &key);
    void registerDefaults(const QVariantMap &defaults);

    // The value only when it is of the asked type, else no value.
    std::optional<bool> boolValue(const QString &key) const;
    std::optional<QString> stringValue(const QString &key) const;
    std::optional<double> doubleValue(const QString &key) const;
    std::optional<QDateTime> dateValue(const QString &key) const;
    // Absent, or not a Boolean: `fallback`.
    bool boolOr(const QString &key, bool fallback) const;
    // The registered default alone (no stored value), invalid when none.
    QVariant registeredValue(const QString &key) const { return m_registered.value(key); }

    // Writes pending changes now (changes are otherwise coalesced per event-loop turn). A
    // failed write keeps the changes in memory and tries again on its own after a wait that
    // doubles from retryBaseMs (at most 30 s), until a write succeeds. False when the changes
    // are still unwritten.
    bool flush();
    // Why changes are still unwritten (the system's words); empty when none are.
    QString unsavedReason() const { return m_dirty && m_writeFailures > 0 ? m_lastWriteError : QString(); }
    void setRetryBaseMs(int ms) { m_retryBaseMs = ms; } // tests
    QString filePath() const { return m_filePath; }
    // Set when the file could not be read and was moved aside.
    QString loadProblem() const { return m_loadProblem; }

signals:
    void valueChanged(const QString &key);

private:
    void load();
    void scheduleWrite();
    void setAside(const QString &reason);

    QString m_filePath;
    QVariantMap m_stored;
    QVariantMap m_registered;
    QString m_loadProblem;
    bool m_writePending = false;
    bool m_dirty = false;
    // False when an unreadable file could not be moved aside: it is never overwritten.
    bool m_writable = true;
    QString m_lastWriteError;
    int m_writeFailures = 0;
    int m_retryBaseMs = 1000;
    class QTimer *m_retry = nullptr;
};
