#pragma once

#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QtGlobal>

#include <functional>

// The registered benchmarks run inside a Qt application of type App, on the offscreen
// platform unless QT_QPA_PLATFORM names another; `afterwards` runs while the application
// still lives, for figures printed beside the benchmarks' table.
template <typename App>
void runBenchmarks(int argc, char **argv, const std::function<void()> &afterwards = {})
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    App app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (afterwards)
        afterwards();
}
