#include "model/NoteRowsPreload.h"

#include "model/Task.h"
#include "platform/store/ModelContainer.h"
#include "platform/store/ModelContext.h"
#include "platform/store/StoreRowReader.h"

#include <algorithm>
#include <limits>
#include <system_error>
#include <vector>

namespace {

// Past this many saved notes a reload costs less than reading each again.
constexpr qsizetype mostToReread = 512;

std::optional<NoteRows> readPart(StoreRowReader &reader, qint64 after, qint64 upTo)
{
    NoteRows part;
    if (!reader.visitRows(Task::entitySchema(), NoteRows::fields(), after, upTo,
                          [&part](const RowFields &f) { part.add(f); }))
        return std::nullopt;
    return part;
}

std::optional<NoteRows> readAll(const QString &filePath, int threads, qint64 leastRowsPerThread)
{
    const std::unique_ptr<StoreRowReader> first = StoreRowReader::open(filePath);
    qint64 last = 0;
    if (!first || !first->lastRowid(Task::entitySchema(), &last))
        return std::nullopt;
    const qint64 count = std::clamp<qint64>(last / std::max<qint64>(1, leastRowsPerThread), 1, std::max(1, threads));
    // Rowids grow with each insert, so equal stretches hold about as many rows. The last
    // stretch is open-ended: a row saved meanwhile is read again when the rows are taken.
    const qint64 stretch = last / count + 1;
    std::vector<std::optional<NoteRows>> parts(static_cast<size_t>(count));
    std::vector<std::thread> helpers;
    bool started = true;
    for (qint64 i = 1; i < count && started; ++i) {
        try {
            helpers.emplace_back([&parts, &filePath, i, stretch, count] {
                const std::unique_ptr<StoreRowReader> reader = StoreRowReader::open(filePath);
                const qint64 upTo = i + 1 == count ? std::numeric_limits<qint64>::max() : (i + 1) * stretch;
                if (reader)
                    parts[size_t(i)] = readPart(*reader, i * stretch, upTo);
            });
        } catch (const std::system_error &) {
            started = false; // no thread to be had: the board reads its rows itself
        }
    }
    if (started)
        parts[0] = readPart(*first, 0, count == 1 ? std::numeric_limits<qint64>::max() : stretch);
    for (std::thread &helper : helpers)
        helper.join();
    QList<NoteRows> read;
    for (std::optional<NoteRows> &part : parts) {
        if (!part)
            return std::nullopt;
        read.append(std::move(*part));
    }
    return NoteRows::joined(std::move(read));
}

} // namespace

int NoteRowsPreload::defaultThreads()
{
    // Beside the main thread and the font loader.
    const int cores = int(std::thread::hardware_concurrency());
    return std::clamp(cores - 2, 1, 6);
}

NoteRowsPreload::NoteRowsPreload(ModelContainer &container, int threads, qint64 leastRowsPerThread)
{
    // Counted from before the first read, so that nothing saved after it goes unread.
    connect(&container, &ModelContainer::committed, this, [this](const StoreChanges &changes) {
        for (const StoreChange &change : changes) {
            if (change.schema != &Task::entitySchema())
                continue;
            if (change.kind != StoreChange::Kind::Updated)
                m_cameOrWent = true;
            else if (m_saved.size() <= mostToReread)
                m_saved.append(change.key);
        }
    });
    std::promise<std::optional<NoteRows>> promise;
    m_rows = promise.get_future();
    try {
        m_reader = std::thread(
            [promise = std::move(promise), filePath = container.filePath(), threads, leastRowsPerThread]() mutable {
                promise.set_value(readAll(filePath, threads, leastRowsPerThread));
            });
    } catch (const std::system_error &) {
        m_taken = true; // no thread to be had: the board reads its rows itself
    }
}

NoteRowsPreload::~NoteRowsPreload()
{
    if (m_reader.joinable())
        m_reader.join();
}

std::optional<NoteRows> NoteRowsPreload::take(ModelContext &context)
{
    if (m_taken)
        return std::nullopt;
    m_taken = true;
    std::optional<NoteRows> rows = m_rows.get();
    m_reader.join();
    if (!rows || context.hasChanges() || m_cameOrWent || m_saved.size() > mostToReread)
        return std::nullopt;
    m_saved.removeDuplicates();
    if (!rows->reread(context, m_saved))
        return std::nullopt;
    return rows;
}
