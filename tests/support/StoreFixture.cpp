/*
 * Keeps one ModelContainer on a file in a temporary folder; construction and reopen() share one
 * path, which throws on failure.
 */
#include "support/StoreFixture.h"

#include "model/Task.h"
#include "platform/store/SqliteDatabase.h"

#include <QDir>

#include <stdexcept>

StoreFixture::StoreFixture() : m_path(QDir(m_dir.path()).filePath(QStringLiteral("Vastrelkin.store"))) { reopen(); }

StoreFixture::~StoreFixture() = default;

void StoreFixture::reopen()
{
    // Closes the old container first; assignment alone would destroy it only after open() had run.
    m_container.reset();
    QString error;
    m_container = ModelContainer::open(m_path, Task::storeSchemas(), &error);
    if (!m_container)
        throw std::runtime_error(error.toStdString());
}

bool StoreFixture::execRaw(const QString &sql) const
{
    SqliteDatabase db;
    if (!db.open(m_path, SqliteDatabase::Mode::ReadWrite))
        return false;
    return db.exec(sql);
}
