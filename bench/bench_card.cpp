// Painting one note card: the cached face blitted under its tilt with shadows (warm caches),
// a hover frame (both lift shadows cross-faded and the check mark), the whole widget's paint,
// and a cold face build for comparison.
#include "BenchMain.h"
#include "board/card/CardFacePainter.h"
#include "board/card/TaskStickyCard.h"
#include "model/Task.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>

namespace {

// Fills in the optional parts of a face (checklist lines, stamp, due label, overdue and repeat
// marks), so the figures cover more than bare text. The id is new on each call, so callers make
// one state before their loop and keep it.
CardFace::State sampleState()
{
    auto s = CardFace::state(QUuid::createUuid(), QStringLiteral("Groceries\n- [x] milk\n- [ ] eggs"),
                             QStringLiteral("#FFE169"), PaperTheme::parchment, TaskStamp::priority);
    s.angle = 1.2;
    s.focus = true;
    s.dueLabel = QStringLiteral("Today");
    s.overdue = true;
    s.repeats = true;
    return s;
}

// 196x180 logical units at ratio 2 give 392x360 pixels. The 164x148 card drawn at (16, 16) leaves
// 16 units on every side (16 + 164 + 16 = 196), room for the tilt and the shadows.
QImage target()
{
    QImage img(QSize(196, 180) * 2, QImage::Format_ARGB32_Premultiplied);
    img.setDevicePixelRatio(2);
    img.fill(Qt::transparent);
    return img;
}

// Layout, face and layers are built once before the loop, so only their compositing is timed. A
// `hover` of 0.5 gives a scale of 1.01; 0 leaves the card at its plain size.
void paintFrame(benchmark::State &st, double hover)
{
    const auto state = sampleState();
    const auto layout = CardFacePainter::layout(state, QSizeF(164, 148));
    const QPixmap face = CardFacePainter::renderFace(state, layout, 2);
    QImage img = target();
    CardFacePainter::Look look;
    look.angle = state.angle;
    look.hover = hover;
    look.scale = 1 + 0.02 * hover;
    auto layers = CardFacePainter::renderLayers(layout, face, QSize(196, 180), QPointF(16, 16), state.angle, false, 2);
    // The resting card goes without these layers, so its figure holds no hover work.
    if (hover > 0)
        CardFacePainter::addHoverLayers(layers, layout);
    for (auto _ : st) {
        QPainter p(&img);
        CardFacePainter::paintLayers(p, layers, layout, look);
        p.end();
        benchmark::DoNotOptimize(img.constBits());
    }
}

void BM_CardPaintWarm(benchmark::State &st) { paintFrame(st, 0); }

// A frame of the crushing look: everything transformed each frame.
void BM_CardCrushFrame(benchmark::State &st)
{
    const auto state = sampleState();
    const auto layout = CardFacePainter::layout(state, QSizeF(164, 148));
    const QPixmap face = CardFacePainter::renderFace(state, layout, 2);
    QImage img = target();
    CardFacePainter::Look look;
    // Tilt, scale and opacity all differ from the resting look, and the face is passed directly
    // instead of as prepared layers.
    look.angle = -6;
    look.scale = 0.6;
    look.opacity = 0.5;
    for (auto _ : st) {
        QPainter p(&img);
        CardFacePainter::paintCard(p, QPointF(16, 16), layout, face, look);
        p.end();
        benchmark::DoNotOptimize(img.constBits());
    }
}
BENCHMARK(BM_CardCrushFrame)->Unit(benchmark::kMicrosecond);
void BM_CardHoverFrame(benchmark::State &st) { paintFrame(st, 0.5); }

void BM_CardWidgetPaint(benchmark::State &st)
{
    // Declared before the card, which is given its address, so it is destroyed after the card.
    Task task(QStringLiteral("Ship the release notes"), QStringLiteral("#06D6A0"), std::nullopt, Recurrence::none);
    CardCrush::Services services;
    TaskStickyCard card(&task, {}, false, nullptr, nullptr, services);
    card.resize(TaskStickyCard::sizeForCardWidth(164));
    // At the widget's own pixel ratio, as on screen.
    QImage img(card.size() * card.devicePixelRatioF(), QImage::Format_ARGB32_Premultiplied);
    img.setDevicePixelRatio(card.devicePixelRatioF());
    img.fill(Qt::transparent);
    // One untimed render first keeps any work done only on a first paint out of the loop.
    card.render(&img, QPoint(), QRegion(), QWidget::DrawChildren);
    for (auto _ : st) {
        card.render(&img, QPoint(), QRegion(), QWidget::DrawChildren);
        benchmark::DoNotOptimize(img.constBits());
    }
}

void BM_CardFaceBuildCold(benchmark::State &st)
{
    const auto state = sampleState();
    // Layout and face are made anew in each pass, where the other benchmarks reuse one pair.
    for (auto _ : st) {
        const auto layout = CardFacePainter::layout(state, QSizeF(164, 148));
        benchmark::DoNotOptimize(CardFacePainter::renderFace(state, layout, 2).cacheKey());
    }
}

BENCHMARK(BM_CardPaintWarm)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CardHoverFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CardWidgetPaint)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CardFaceBuildCold)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    // The QApplication must exist before the benchmark bodies run, since they create pixmaps and a
    // widget.
    runBenchmarks<QApplication>(argc, argv);
    return 0;
}
