// Cost of one crush flight's work per displayed frame: evaluating every track at one moment,
// and painting one overlay frame of a 1920 x 1080 screen (goal: under 4 ms per frame).
#include "BenchMain.h"
#include "desktop/CrushStage.h"
#include "desktop/CrushTimeline.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

namespace {

const QRectF screen(0, 0, 1920, 1080);
const QRectF note(300, 700, 250, 230);
const QRectF trash(1500, 4, 56, 56);

CrushTimeline exampleTimeline()
{
    return CrushTimeline(CrushGeometry::make(note, screen, trash, QColor("#F5D76E")), 0);
}

void BM_TimelineFrameAt(benchmark::State &state)
{
    const CrushTimeline timeline = exampleTimeline();
    double t = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(timeline.frameAt(t));
        t += 0.016;
        if (t > timeline.geometry().total)
            t = 0;
    }
}
BENCHMARK(BM_TimelineFrameAt);

void BM_BuildTimeline(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(exampleTimeline());
}
BENCHMARK(BM_BuildTimeline);

void BM_BuildStage(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(CrushStage(exampleTimeline(), state.range(0)));
}
BENCHMARK(BM_BuildStage)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// What the overlay does per frame: clear and repaint the union of the last and the current
// frame's regions.
void BM_PaintDirtyFrame(benchmark::State &state)
{
    const CrushStage stage(exampleTimeline(), 1);
    QImage surface(1920, 1080, QImage::Format_ARGB32_Premultiplied);
    surface.fill(Qt::transparent);
    const double at = state.range(0) / 1000.0;
    const QRegion dirty = stage.region(stage.frameAt(at - 0.016)) | stage.region(stage.frameAt(at));
    for (auto _ : state) {
        QPainter painter(&surface);
        painter.setClipRegion(dirty);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        for (const QRect &r : dirty)
            painter.fillRect(r, Qt::transparent);
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        stage.paint(painter, stage.frameAt(at));
    }
    state.counters["dirty_px"] = [&dirty] {
        double area = 0;
        for (const QRect &r : dirty)
            area += double(r.width()) * r.height();
        return area;
    }();
}
BENCHMARK(BM_PaintDirtyFrame)->Arg(100)->Arg(350)->Arg(800)->Arg(1100)->Unit(benchmark::kMicrosecond);

// The worst case: the whole 1920 x 1080 surface cleared and painted.
void BM_PaintFullFrame(benchmark::State &state)
{
    const CrushStage stage(exampleTimeline(), 1);
    QImage surface(1920, 1080, QImage::Format_ARGB32_Premultiplied);
    const double at = state.range(0) / 1000.0;
    for (auto _ : state) {
        surface.fill(Qt::transparent);
        QPainter painter(&surface);
        stage.paint(painter, stage.frameAt(at));
    }
}
BENCHMARK(BM_PaintFullFrame)->Arg(100)->Arg(350)->Arg(800)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    runBenchmarks<QGuiApplication>(argc, argv);
    return 0;
}
