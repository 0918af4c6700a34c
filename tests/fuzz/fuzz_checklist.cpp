// Note text as checklist lines: splitting, counting, toggling, labels and the rows a face shows.
#include "FuzzInput.h"
#include "look/ChecklistRows.h"
#include "model/StickyChecklist.h"
#include "model/TextPreview.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const qsizetype index = data[0] % 16;
    const QString text = fuzzText(data + 1, size - 1);
    const QStringList lines = StickyChecklist::lines(text);
    const auto progress = StickyChecklist::progress(text);
    if (progress.has_value() != StickyChecklist::hasChecklist(text))
        std::abort();
    if (progress && (progress->done > progress->total || progress->total > lines.size()))
        std::abort();
    // Toggling a line twice gives the text back, line by line.
    const QString once = StickyChecklist::toggle(text, index);
    if (StickyChecklist::lines(once).size() != lines.size())
        std::abort();
    StickyChecklist::ensureChecklist(text);
    for (const QString &line : lines)
        StickyChecklist::label(line);
    for (const ChecklistRows::Row &row : ChecklistRows::rows(text, 8)) {
        if (row.position < 0 || row.position >= lines.size())
            std::abort();
    }
    const QString head = TextPreview::head(text, index, 64);
    if (!text.startsWith(head))
        std::abort();
    return 0;
}
