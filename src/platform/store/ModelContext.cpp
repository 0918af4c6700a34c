/*
 * Keeps one object per stored row for each context and writes their changes back in one
 * transaction. Fetches take keys or rows from SQLite, answer with the object already in the
 * identity map where there is one, and overlay the context's unsaved work: pending inserts are
 * added and pending deletions left out. Changes collect in m_inserted, m_dirty and m_deleted until
 * save() commits them all or leaves them all pending for the retry timer. After a commit the
 * container hands the changes to merge() in the other contexts. When the container goes first,
 * m_container becomes null, and saves and reads of the store then report it as closed.
 */
#include "platform/store/ModelContext.h"

#include "platform/store/ModelContainer.h"
#include "platform/store/SqlNames.h"
#include "platform/store/SqliteDatabase.h"
#include "platform/store/SqliteStatement.h"
#include "platform/store/StatementFields.h"
#include "platform/store/UuidText.h"

#include <QDateTime>
#include <QTimer>
#include <QTimeZone>
#include <QUuid>

#include <algorithm>
#include <vector>

using SqlNames::quoted;

namespace {

// Resets a cached statement when a use of it ends, so no read stays open.
struct StatementUse {
    SqliteStatement *statement;
    ~StatementUse()
    {
        if (statement)
            statement->reset();
    }
};

// Columns follow the order of the fields, so column i of a row is field i; materialise() and the
// INSERT in save() both count on that.
QString columnList(const EntitySchema &schema)
{
    QStringList names;
    for (const FieldSpec &f : schema.fields)
        names << quoted(f.name);
    return names.join(QLatin1Char(','));
}

QString selectSql(const EntitySchema &schema)
{
    return QStringLiteral("SELECT %1 FROM %2").arg(columnList(schema), quoted(schema.table));
}

} // namespace

// `index` is the parameter's 1-based place, `field` the 0-based field. An absent field is stored
// as NULL, which keeps it distinct from 0 and from an empty text.
bool ModelContext::bindValue(SqliteStatement &statement, int index, const PersistentModel &object, int field)
{
    if (!object.isPresent(field))
        return statement.bindNull(index);
    switch (object.schema().fields[field].type) {
    case FieldType::Uuid:
    case FieldType::Text:
        return statement.bindText(index, object.textAt(field));
    case FieldType::Integer:
    case FieldType::Flag:
    case FieldType::Date:
        return statement.bindInt(index, object.storedNumber(field));
    }
    return false;
}

namespace {

// The key of the current row, as the identity map holds it.
QString rowKey(const SqliteStatement &row)
{
    QByteArrayView utf8;
    return row.readText(0, &utf8) ? QString::fromUtf8(utf8) : QString();
}

void setError(QString *error, const QString &text)
{
    if (error)
        *error = text;
}

} // namespace

ModelContext::ModelContext(ModelContainer &container) : m_container(&container)
{
    container.attach(this);
    m_retry = new QTimer(this);
    m_retry->setSingleShot(true);
    // The changes may be gone by the time the timer fires, for instance when the only one was a
    // pending insert that has since been removed.
    connect(m_retry, &QTimer::timeout, this, [this] {
        if (hasChanges())
            save();
    });
}

// Doubles the wait with each failure, up to 30 seconds. With a base of 1000, failures 1, 2 and 4
// wait 1000, 2000 and 8000 ms; the sixth would wait 32000 and gets 30000. The limit on the shift
// and the 64-bit product keep a long run of failures from overflowing.
int ModelContext::retryDelayMs(int failures, int baseMs)
{
    const int shift = std::clamp(failures - 1, 0, 16);
    return int(std::min<qint64>(qint64(baseMs) << shift, 30000));
}

ModelContext::~ModelContext()
{
    // Null when the container was destroyed first; there is no list to leave then.
    if (m_container)
        m_container->detach(this);
    // The identity map owns the objects (a QObject parent would cost a child
    // event per fetched row); it holds the unsaved inserts too.
    QSet<PersistentModel *> owned(m_inserted.cbegin(), m_inserted.cend());
    for (const auto &objects : std::as_const(m_objects)) {
        for (PersistentModel *object : objects)
            owned.insert(object);
    }
    qDeleteAll(owned);
}

// Makes an empty map on first use. A schema is known by its address, so callers must pass the same
// EntitySchema object each time, not a copy. The reference may not survive adding the map of
// another schema.
QHash<QString, PersistentModel *> &ModelContext::map(const EntitySchema &schema) { return m_objects[&schema]; }

// Takes ownership of a detached object and writes nothing until save(). An object in any other
// state is ignored. Only keys this context holds are checked here; a row it has not loaded shows
// up as a failed INSERT when saving.
void ModelContext::insert(PersistentModel *object)
{
    if (!object || object->m_state != PersistentModel::State::Detached)
        return;
    if (map(object->schema()).contains(object->key())) {
        // Two objects for one row would break the identity map.
        qWarning("Not inserting a second object with the key %s", qUtf8Printable(object->key()));
        // The rejected object is consumed all the same: it is marked Deleted and freed by the
        // event loop, so the caller must not go on using it.
        object->m_state = PersistentModel::State::Deleted;
        object->deleteLater();
        return;
    }
    object->setParent(nullptr);
    object->m_context = this;
    object->m_state = PersistentModel::State::PendingInsert;
    // No field needs marking, since the INSERT writes them all.
    object->m_dirty = 0;
    map(object->schema()).insert(object->key(), object);
    m_inserted.append(object);
    emit contentsChanged();
}

void ModelContext::remove(PersistentModel *object)
{
    if (!object || object->m_context != this || object->m_state == PersistentModel::State::Deleted)
        return;
    const QString key = object->key();
    auto &objects = map(object->schema());
    // The entry is dropped only if it is this very object; the key may lead to another one.
    if (objects.value(key) == object)
        objects.remove(key);
    // An unsaved insert has no row yet, so forgetting it is enough. For a stored row the key is
    // kept, because the object itself is freed before a later save may run.
    if (object->m_state == PersistentModel::State::PendingInsert)
        m_inserted.removeOne(object);
    else
        m_deleted.append({&object->schema(), key});
    m_dirty.remove(object);
    object->m_state = PersistentModel::State::Deleted;
    object->m_dirty = 0;
    // Freed by the event loop, not here, so that handlers of the signal below and callers up the
    // stack can still touch the object.
    object->deleteLater();
    emit contentsChanged();
}

// Only notes which objects have changes; the fields concerned are marked in the object's own
// m_dirty. An object edited several times is in the set once.
void ModelContext::noteDirty(PersistentModel *object) { m_dirty.insert(object); }

// Builds the object for the current row by filling its arrays directly, so loading marks nothing
// dirty. For the fields Uuid, Integer, Text, Flag the slots are 0, 0, 1, -1: the texts go to
// texts[0] and texts[1], the number to numbers[0], and the flag to bit 3 of `flags`. `reuse` is
// null or has one entry per field. The caller must have checked that the key is not in `objects`,
// or the older object would lose its owner.
PersistentModel *ModelContext::materialise(const EntitySchema &schema, QHash<QString, PersistentModel *> &objects,
                                           const QString &key, SqliteStatement &row, TextReuse *reuse)
{
    PersistentModel *object = schema.make();
    QString *texts = object->texts();
    qint64 *numbers = object->numbers();
    const int *slot = object->m_layout->slot.constData();
    const FieldSpec *fields = schema.fields.constData();
    const int count = int(schema.fields.size());
    // Each column goes in as it is stored; NULL leaves the field absent.
    quint64 present = 0;
    quint64 flags = 0;
    // The key is the stored text already read; a UUID is parsed only when asked for.
    if (!key.isNull()) {
        texts[slot[0]] = key;
        present = 1;
    }
    for (int i = 1; i < count; ++i) {
        const quint64 bit = quint64(1) << i;
        QByteArrayView utf8;
        qint64 number = 0;
        switch (fields[i].type) {
        case FieldType::Uuid:
        case FieldType::Text:
            if (row.readText(i, &utf8)) {
                texts[slot[i]] = reuse ? reuse[i].get(utf8) : QString::fromUtf8(utf8);
                present |= bit;
            }
            break;
        case FieldType::Integer:
        case FieldType::Date:
            if (row.readInt(i, &numbers[slot[i]]))
                present |= bit;
            break;
        case FieldType::Flag:
            if (row.readInt(i, &number)) {
                present |= bit;
                // Any number other than 0 reads as true.
                if (number != 0)
                    flags |= bit;
            }
            break;
        }
    }
    object->m_present = present;
    object->m_flags = flags;
    object->m_context = this;
    object->m_state = PersistentModel::State::Persisted;
    objects.insert(key, object);
    return object;
}

// Returns the context's view of a whole table, in no promised order, with unsaved inserts last.
// With an empty identity map it reads full rows; otherwise it reads keys and loads just the rows
// not yet held. Objects with unsaved edits are returned as they are, not refreshed from the store.
QList<PersistentModel *> ModelContext::fetchAll(const EntitySchema &schema, QString *error)
{
    if (!m_container) {
        setError(error, QStringLiteral("The note store is closed."));
        return {};
    }
    QSet<QString> deleted;
    for (const Pending &p : std::as_const(m_deleted)) {
        if (p.schema == &schema)
            deleted.insert(p.key);
    }
    auto &objects = map(schema);
    QList<PersistentModel *> result;

    // Objects already known only need their keys: reading the keys alone is
    // much cheaper than decoding every column of every row again.
    bool needRows = objects.isEmpty();
    if (!needRows) {
        SqliteStatement *keys = m_container->statement(
            QStringLiteral("SELECT %1 FROM %2").arg(quoted(schema.fields[0].name), quoted(schema.table)), error);
        if (!keys)
            return {};
        StatementUse use{keys};
        result.reserve(objects.size());
        QStringList unknown;
        SqliteStatement::Step step;
        while ((step = keys->step()) == SqliteStatement::Step::Row) {
            QString key = rowKey(*keys);
            if (!deleted.isEmpty() && deleted.contains(key))
                continue;
            const auto it = objects.constFind(key);
            // Only collected here; the rows are fetched once this read has ended. A held object
            // that is still a pending insert is passed over, because appendInserted() adds it
            // below.
            if (it == objects.constEnd())
                unknown.append(std::move(key));
            else if ((*it)->m_state == PersistentModel::State::Persisted)
                result.append(*it);
        }
        if (step == SqliteStatement::Step::Error) {
            setError(error, keys->errorMessage());
            return {};
        }
        // Up to 32 missing rows are fetched one by one; from 33 on, one read of the full table
        // replaces as many single queries.
        if (unknown.size() > 32) {
            needRows = true;
        } else {
            for (const QString &key : std::as_const(unknown)) {
                if (PersistentModel *object = fetchByKey(schema, key, error))
                    result.append(object);
            }
        }
    }

    if (needRows) {
        SqliteStatement *statement = m_container->statement(selectSql(schema), error);
        if (!statement)
            return {};
        StatementUse use{statement};
        // The key pass may already have filled the list; keeping it would return those objects
        // twice.
        result.clear();
        std::vector<TextReuse> reuse(size_t(schema.fields.size()));
        // Keys are unique in the table, so into an empty map (and with no
        // pending deletion) every row is new and needs no lookup first.
        const bool allNew = objects.isEmpty() && deleted.isEmpty();
        // The count only sizes the containers, so a failed count is no error and the rows are read
        // regardless.
        if (objects.isEmpty()) {
            // Growing the map and the list row by row costs more than counting first.
            qint64 rows = 0;
            if (m_container->database().queryInt(QStringLiteral("SELECT count(*) FROM %1").arg(quoted(schema.table)),
                                                 &rows)
                && rows > 0) {
                objects.reserve(rows);
                result.reserve(rows + m_inserted.size());
            }
        }
        SqliteStatement::Step step;
        while ((step = statement->step()) == SqliteStatement::Step::Row) {
            const QString key = rowKey(*statement);
            if (allNew) {
                result.append(materialise(schema, objects, key, *statement, reuse.data()));
                continue;
            }
            if (!deleted.isEmpty() && deleted.contains(key))
                continue;
            const auto it = objects.constFind(key);
            if (it == objects.constEnd())
                result.append(materialise(schema, objects, key, *statement, reuse.data()));
            else if ((*it)->m_state == PersistentModel::State::Persisted)
                result.append(*it);
        }
        if (step == SqliteStatement::Step::Error) {
            // The list is dropped, but objects made before the error stay in the identity map and
            // are used by the next fetch.
            setError(error, statement->errorMessage());
            return {};
        }
    }
    appendInserted(schema, result);
    return result;
}

// Returns candidates rather than exact matches: stored rows that satisfy `where`, then changed and
// newly inserted objects whether they satisfy it or not. A held object is also returned with its
// unsaved values, which may no longer fit, so a caller that needs precision must test the objects
// again. `where` becomes part of the SQL text and of the statement cache's key; values belong in
// `arguments`.
QList<PersistentModel *> ModelContext::fetchMatching(const EntitySchema &schema, const QString &where,
                                                     const QVariantList &arguments, QString *error)
{
    if (!m_container) {
        setError(error, QStringLiteral("The note store is closed."));
        return {};
    }
    SqliteStatement *statement = m_container->statement(selectSql(schema) + QStringLiteral(" WHERE ") + where, error);
    if (!statement)
        return {};
    StatementUse use{statement};
    for (int i = 0; i < arguments.size(); ++i) {
        const QVariant &argument = arguments[i];
        // An invalid variant binds NULL, a QString binds text and anything else is bound as an
        // integer, so a UUID has to be passed as its text and a date as milliseconds.
        const bool bound = !argument.isValid()        ? statement->bindNull(i + 1)
            : argument.typeId() == QMetaType::QString ? statement->bindText(i + 1, argument.toString())
                                                      : statement->bindInt(i + 1, argument.toLongLong());
        if (!bound) {
            setError(error, statement->errorMessage());
            return {};
        }
    }
    auto &objects = map(schema);
    QList<PersistentModel *> result;
    SqliteStatement::Step step;
    while ((step = statement->step()) == SqliteStatement::Step::Row) {
        const QString key = rowKey(*statement);
        const auto it = objects.constFind(key);
        if (it == objects.constEnd()) {
            bool deleted = false;
            for (const Pending &p : std::as_const(m_deleted))
                deleted = deleted || (p.schema == &schema && p.key == key);
            if (!deleted)
                result.append(materialise(schema, objects, key, *statement, nullptr));
        } else if ((*it)->m_state == PersistentModel::State::Persisted) {
            result.append(*it);
        }
    }
    if (step == SqliteStatement::Step::Error) {
        setError(error, statement->errorMessage());
        return {};
    }
    // A held object whose unsaved changes may make it match, though its stored row does not.
    if (!m_dirty.isEmpty()) {
        // Objects whose stored row matched are in the result already and must not be added twice.
        const QSet<PersistentModel *> found(result.cbegin(), result.cend());
        for (PersistentModel *object : std::as_const(m_dirty)) {
            if (&object->schema() == &schema && !found.contains(object))
                result.append(object);
        }
    }
    appendInserted(schema, result);
    return result;
}

void ModelContext::appendInserted(const EntitySchema &schema, QList<PersistentModel *> &result) const
{
    for (PersistentModel *object : std::as_const(m_inserted)) {
        if (&object->schema() == &schema)
            result.append(object);
    }
}

// Frees memory by deleting stored objects without unsaved changes; a later fetch builds them
// again. They are deleted at once and without a signal, so no pointer from an earlier fetch may be
// used afterwards unless its object had changes or was a pending insert.
void ModelContext::releaseUnchanged()
{
    for (auto &objects : m_objects) {
        for (auto it = objects.begin(); it != objects.end();) {
            PersistentModel *object = *it;
            if (object->m_state == PersistentModel::State::Persisted && object->m_dirty == 0) {
                it = objects.erase(it);
                delete object;
            } else {
                ++it;
            }
        }
    }
}

qsizetype ModelContext::objectCount() const
{
    qsizetype count = 0;
    for (const auto &objects : m_objects)
        count += objects.size();
    return count;
}

// Sorts newest first. An unknown field name leaves the order of fetchAll() as it is.
QList<PersistentModel *> ModelContext::fetchAllDescending(const EntitySchema &schema, const QString &dateField,
                                                          QString *error)
{
    QList<PersistentModel *> result = fetchAll(schema, error);
    const int field = schema.indexOf(dateField);
    if (field < 0)
        return result;
    QList<std::pair<qint64, PersistentModel *>> keyed;
    keyed.reserve(result.size());
    for (PersistentModel *object : std::as_const(result)) {
        // An object without a date gets the smallest number and so sorts to the end.
        qint64 msecs = std::numeric_limits<qint64>::min();
        if (object->isPresent(field))
            msecs = schema.fields[field].type == FieldType::Date
                ? object->numberAt(field)
                : object->value(field).toDateTime().toMSecsSinceEpoch();
        keyed.append({msecs, object});
    }
    // A stable sort, so objects with equal dates keep the order in which fetchAll() returned them.
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto &a, const auto &b) { return a.first > b.first; });
    for (qsizetype i = 0; i < keyed.size(); ++i)
        result[i] = keyed[i].second;
    return result;
}

// `i` counts within the requested fields, not within the schema. The result has the form of a
// stored column, 0 or 1 for a flag and milliseconds for a date, so a visitor need not know whether
// it reads a row or an object.
std::optional<qint64> ObjectFields::number(int i) const
{
    const int field = m_fields[i];
    const QVariant v = m_object->value(field);
    if (!v.isValid())
        return std::nullopt;
    switch (m_object->schema().fields[field].type) {
    case FieldType::Date:
        return v.toDateTime().toMSecsSinceEpoch();
    case FieldType::Flag:
        return v.toBool() ? 1 : 0;
    default:
        return v.toLongLong();
    }
}

std::optional<QString> ObjectFields::text(int i) const
{
    const QVariant v = m_object->value(m_fields[i]);
    if (!v.isValid())
        return std::nullopt;
    // QVariant's own conversion would put the UUID in braces and lower case, unlike the text kept
    // in the store.
    if (m_object->schema().fields[m_fields[i]].type == FieldType::Uuid)
        return uuidText(v.value<QUuid>());
    return v.toString();
}

std::optional<QAnyStringView> ObjectFields::textView(int i) const
{
    std::optional<QString> t = text(i);
    if (!t)
        return std::nullopt;
    // The view needs text that outlives this call, so it is parked in m_viewed. The next
    // textView() call replaces it, and a view got earlier must not be used after that.
    m_viewed = std::move(*t);
    return QAnyStringView(m_viewed);
}

void ObjectFields::hold(const PersistentModel *object)
{
    m_object = object;
    m_keyText = object->key();
}

bool ModelContext::visitRows(const EntitySchema &schema, const QList<int> &fields,
                             const std::function<void(const RowFields &)> &visit, QString *error)
{
    // SQLite numbers rows from 1 by default, so cursor 0 starts at the first, and a negative LIMIT
    // means no limit: the whole table goes by in one call.
    qint64 cursor = 0;
    bool done = false;
    return visitRowsFrom(schema, fields, cursor, -1, done, visit, error);
}

// Visits rows in portions without making objects, each call going on after the rowid in `cursor`.
// With 250 rows and a limit of 100 the calls read 100, 100 and 50; the third falls short of the
// limit, so it adds the unsaved inserts and sets `done`. With 200 rows a third call reads none and
// finishes. `visit` runs while the cached statement is in use, so it must not start a visit of the
// same schema and fields, nor insert or remove objects.
bool ModelContext::visitRowsFrom(const EntitySchema &schema, const QList<int> &fields, qint64 &cursor, qsizetype limit,
                                 bool &done, const std::function<void(const RowFields &)> &visit, QString *error)
{
    done = false;
    if (!m_container) {
        setError(error, QStringLiteral("The note store is closed."));
        return false;
    }
    // Only the rows this context changed or deleted differ from the store.
    QSet<QString> deleted;
    for (const Pending &p : std::as_const(m_deleted)) {
        if (p.schema == &schema)
            deleted.insert(p.key);
    }
    // For these rows the visitor must see the unsaved values, so the object takes the place of the
    // row.
    QHash<QString, const PersistentModel *> changed;
    for (const PersistentModel *object : std::as_const(m_dirty)) {
        if (&object->schema() == &schema && object->m_state == PersistentModel::State::Persisted)
            changed.insert(object->key(), object);
    }
    // The rowid comes last, after the columns the readers count.
    SqliteStatement *statement =
        m_container->statement(QStringLiteral("SELECT %1,rowid FROM %2 WHERE rowid > ? ORDER BY rowid LIMIT ?")
                                   .arg(SqlNames::keyAndFields(schema, fields), quoted(schema.table)),
                               error);
    if (!statement)
        return false;
    StatementUse use{statement};
    statement->bindInt(1, cursor);
    statement->bindInt(2, limit);
    // Column 0 is the key and the fields follow it: with three fields the rowid is column 4.
    const int rowidColumn = int(fields.size()) + 1;
    std::vector<TextReuse> reuse(size_t(fields.size()));
    const StatementFields stored(*statement, reuse.data());
    ObjectFields held(fields);
    // With nothing deleted or changed here, the key of each row need not be decoded and looked up.
    const bool plain = deleted.isEmpty() && changed.isEmpty();
    qsizetype read = 0;
    SqliteStatement::Step step;
    while ((step = statement->step()) == SqliteStatement::Step::Row) {
        // Rows skipped as deleted count too, and move the cursor. Otherwise a full portion
        // containing one would look like the end of the table.
        ++read;
        statement->readInt(rowidColumn, &cursor);
        if (plain) {
            visit(stored);
            continue;
        }
        const QString key = rowKey(*statement);
        if (deleted.contains(key))
            continue;
        if (const PersistentModel *object = changed.value(key)) {
            held.hold(object);
            visit(held);
        } else {
            visit(stored);
        }
    }
    if (step == SqliteStatement::Step::Error) {
        setError(error, statement->errorMessage());
        return false;
    }
    if (limit >= 0 && read == limit)
        return true;
    for (const PersistentModel *object : std::as_const(m_inserted)) {
        if (&object->schema() == &schema) {
            held.hold(object);
            visit(held);
        }
    }
    done = true;
    return true;
}

// Null means there is no such row, it is deleted here, or the read failed; only a failure sets
// `error`. The key must be the exact stored text. Held objects come first, so a pending insert is
// found before it is saved and without touching the store.
PersistentModel *ModelContext::fetchByKey(const EntitySchema &schema, const QString &key, QString *error)
{
    auto &objects = map(schema);
    if (PersistentModel *object = objects.value(key))
        return object;
    // Until the deletion is saved the row is still in the table, and reading it would bring the
    // object back.
    for (const Pending &p : std::as_const(m_deleted)) {
        if (p.schema == &schema && p.key == key)
            return nullptr;
    }
    if (!m_container) {
        setError(error, QStringLiteral("The note store is closed."));
        return nullptr;
    }
    SqliteStatement *statement = m_container->statement(
        selectSql(schema) + QStringLiteral(" WHERE %1 = ?").arg(quoted(schema.fields[0].name)), error);
    if (!statement)
        return nullptr;
    StatementUse use{statement};
    statement->bindText(1, key);
    switch (statement->step()) {
    case SqliteStatement::Step::Row:
        return materialise(schema, objects, rowKey(*statement), *statement, nullptr);
    case SqliteStatement::Step::Done:
        return nullptr;
    case SqliteStatement::Step::Error:
        setError(error, statement->errorMessage());
        return nullptr;
    }
    return nullptr;
}

bool ModelContext::hasChanges() const { return !m_inserted.isEmpty() || !m_dirty.isEmpty() || !m_deleted.isEmpty(); }

// Writes all pending changes in one transaction and returns true when it was committed or there
// was nothing to write. On failure all three collections stay as they were, so the retry, or the
// next call, writes the same changes again.
bool ModelContext::save(QString *error)
{
    if (!hasChanges())
        return true;
    QString failure;
    StoreChanges changes;
    bool gaveWay = false;
    if (!m_container) {
        failure = QStringLiteral("The note store is closed.");
    } else if (m_container->lockMetThisTurn()) {
        // One wait on the lock per turn: this save is left to the retry.
        failure = QStringLiteral("database is locked");
        gaveWay = true;
    } else {
        SqliteDatabase &db = m_container->database();
        auto run = [&](const QString &sql, auto bind) -> bool {
            SqliteStatement *statement = m_container->statement(sql, &failure);
            if (!statement)
                return false;
            StatementUse use{statement};
            if (!bind(*statement) || statement->step() != SqliteStatement::Step::Done) {
                // Read while `use` is still alive: its destructor resets the statement right after
                // this block.
                failure = statement->errorMessage();
                return false;
            }
            return true;
        };
        // A change that reaches no row is lost unless it counts as a failure (the row went,
        // or a table made elsewhere stores its ids in another type).
        auto changedOneRow = [&](bool ok) {
            if (ok && db.changes() != 1) {
                failure = QStringLiteral("the note to change is not in the store");
                return false;
            }
            return ok;
        };
        // Takes the write lock at the start, so a lock held by another program is met here, before
        // any change is written.
        bool ok = db.exec(QStringLiteral("BEGIN IMMEDIATE"));
        if (!ok)
            failure = db.errorMessage();

        for (qsizetype i = 0; ok && i < m_inserted.size(); ++i) {
            PersistentModel *object = m_inserted[i];
            const EntitySchema &schema = object->schema();
            QStringList marks;
            for (int f = 0; f < schema.fields.size(); ++f)
                marks << QStringLiteral("?");
            ok = run(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                         .arg(quoted(schema.table), columnList(schema), marks.join(QLatin1Char(','))),
                     [&](SqliteStatement &s) {
                         for (int f = 0; f < schema.fields.size(); ++f) {
                             if (!bindValue(s, f + 1, *object, f))
                                 return false;
                         }
                         return true;
                     });
            // Carries no values: merge() only signals that there is something new, and the other
            // contexts read the row when they next fetch.
            if (ok)
                changes.append({StoreChange::Kind::Inserted, &schema, object->key(), {}, {}});
        }

        for (auto it = m_dirty.cbegin(); ok && it != m_dirty.cend(); ++it) {
            PersistentModel *object = *it;
            const EntitySchema &schema = object->schema();
            StoreChange change{StoreChange::Kind::Updated, &schema, object->key(), {}, {}};
            QStringList sets;
            for (int f = 0; f < schema.fields.size(); ++f) {
                if (object->isDirty(f)) {
                    change.fields.append(f);
                    change.values.append(object->value(f));
                    sets << quoted(schema.fields[f].name) + QStringLiteral("=?");
                }
            }
            // An UPDATE with nothing to set would not be valid SQL.
            if (change.fields.isEmpty())
                continue;
            ok = run(QStringLiteral("UPDATE %1 SET %2 WHERE %3=?")
                         .arg(quoted(schema.table), sets.join(QLatin1Char(',')), quoted(schema.fields[0].name)),
                     [&](SqliteStatement &s) {
                         // The parameters are numbered as they stand in the text: with two changed
                         // fields they take 1 and 2, and the key takes 3.
                         int index = 1;
                         for (int f : std::as_const(change.fields)) {
                             if (!bindValue(s, index++, *object, f))
                                 return false;
                         }
                         return s.bindText(index, change.key);
                     });
            ok = changedOneRow(ok);
            if (ok)
                changes.append(std::move(change));
        }

        for (qsizetype i = 0; ok && i < m_deleted.size(); ++i) {
            const Pending &p = m_deleted[i];
            // The row count is not checked, unlike for an update: if the row has already gone, the
            // deletion has what it wanted.
            ok = run(QStringLiteral("DELETE FROM %1 WHERE %2=?")
                         .arg(quoted(p.schema->table), quoted(p.schema->fields[0].name)),
                     [&](SqliteStatement &s) { return s.bindText(1, p.key); });
            if (ok)
                changes.append({StoreChange::Kind::Deleted, p.schema, p.key, {}, {}});
        }

        if (ok && !db.exec(QStringLiteral("COMMIT"))) {
            failure = db.errorMessage();
            ok = false;
        }
        if (!ok) {
            // Asked before ROLLBACK, which would become the last call. The container then makes
            // other saves of this turn give way.
            if (db.lastCallMetLock())
                m_container->lockMet();
            db.exec(QStringLiteral("ROLLBACK"));
        } else {
            // Marks are cleared only after COMMIT has succeeded; cleared any earlier, a failed
            // save would forget what it still has to write.
            for (PersistentModel *object : std::as_const(m_inserted))
                object->m_state = PersistentModel::State::Persisted;
            for (PersistentModel *object : std::as_const(m_dirty))
                object->m_dirty = 0;
            m_inserted.clear();
            m_dirty.clear();
            m_deleted.clear();
            m_lastLoggedError.clear();
            // Read before the counter goes back to zero; it decides whether listeners hear that
            // the failure is over.
            const bool recovered = m_failures > 0;
            m_failures = 0;
            m_retry->stop();
            // All pending state is empty by now, so a handler that calls save() again finds
            // nothing left from this one.
            m_container->didCommit(this, changes);
            emit didSave();
            if (recovered)
                announceSaveFailure();
            return true;
        }
    }
    if (failure.isEmpty())
        failure = QStringLiteral("unknown error");
    setError(error, failure);
    // The callers carry on regardless, so say it once where someone can see it, and try
    // again on our own: the changes must not wait for the next edit or the quit.
    const bool news = m_failures == 0 || failure != m_lastLoggedError;
    if (failure != m_lastLoggedError) {
        qWarning("Saving the note store failed; the changes stay pending: %s", qUtf8Printable(failure));
        m_lastLoggedError = failure;
    }
    // A save that gave way leaves a retry already on its way as it is.
    if (!gaveWay || m_failures == 0)
        ++m_failures;
    // A closed store gets no retry, as there is nothing left to write to.
    if (m_container && !(gaveWay && m_retry->isActive()))
        m_retry->start(retryDelayMs(m_failures, m_retryBaseMs));
    if (news)
        announceSaveFailure();
    return false;
}

// Takes over what another context has committed. Only objects held here are touched, and
// contentsChanged is emitted at most once, after all changes are in.
void ModelContext::merge(const StoreChanges &changes)
{
    bool any = false;
    for (const StoreChange &change : changes) {
        auto objectsIt = m_objects.find(change.schema);
        switch (change.kind) {
        case StoreChange::Kind::Inserted:
            any = true;
            break;
        case StoreChange::Kind::Updated: {
            if (objectsIt == m_objects.end())
                break;
            PersistentModel *object = objectsIt->value(change.key);
            if (!object || object->m_state != PersistentModel::State::Persisted)
                break;
            bool changedHere = false;
            for (qsizetype i = 0; i < change.fields.size(); ++i) {
                const int field = change.fields[i];
                // A field with an unsaved edit here keeps that edit, and the next save writes it
                // over the other context's value; the object's other fields are still updated.
                if (object->isDirty(field))
                    continue;
                if (object->setStoredValue(field, change.values[i], true))
                    changedHere = true;
            }
            if (changedHere) {
                emit objectChanged(object);
                emit object->changed();
                any = true;
            }
            break;
        }
        case StoreChange::Kind::Deleted: {
            if (objectsIt == m_objects.end())
                break;
            // The deletion wins over unsaved edits made here, which go with the object. Leaving
            // the object in m_dirty would make the next save update a row that no longer exists,
            // and fail.
            PersistentModel *object = objectsIt->take(change.key);
            if (!object)
                break;
            m_dirty.remove(object);
            m_inserted.removeOne(object);
            object->m_state = PersistentModel::State::Deleted;
            object->m_dirty = 0;
            object->deleteLater();
            any = true;
            break;
        }
        }
    }
    if (any)
        emit contentsChanged();
}

// Called by the container's destructor. The objects stay usable in memory, but later saves fail,
// and the destructor no longer tries to detach.
void ModelContext::detachAll() { m_container = nullptr; }

void ModelContext::announceSaveFailure()
{
    // This context's own listeners hear it first, then those of the container, whose
    // hasFailedSave() covers all contexts. save() calls this both when a failure is new and when
    // one has ended.
    emit saveFailureChanged();
    if (m_container)
        emit m_container->saveFailureChanged();
}
