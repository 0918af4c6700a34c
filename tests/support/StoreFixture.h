#pragma once

#include "platform/store/ModelContainer.h"
#include "platform/store/ModelContext.h"

#include <QTemporaryDir>

#include <memory>

// A note store in a fresh temporary folder, opened with the application's
// schema. Closing and reopening shows what really reached the file.
class StoreFixture {
public:
    StoreFixture();
    ~StoreFixture();

    QString folder() const { return m_dir.path(); }
    QString path() const { return m_path; }
    ModelContainer &container() { return *m_container; }
    ModelContext &context() { return m_container->mainContext(); }

    // Closes the container (dropping every context's objects) and opens the file again.
    void reopen();
    void close() { m_container.reset(); }
    bool isOpen() const { return m_container != nullptr; }

    // Runs SQL on a separate raw connection, as another writer would; true on success.
    bool execRaw(const QString &sql) const;

private:
    QTemporaryDir m_dir;
    QString m_path;
    std::unique_ptr<ModelContainer> m_container;
};
