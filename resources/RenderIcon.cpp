// Build tool: renders an SVG at the given square sides, into a folder, as Qt's SVG icon
// engine renders it (the default size kept in aspect and fitted to the side, on a
// transparent ground). Each side is written as its bare premultiplied ARGB32 pixels
// (`<base-name>-<side>.argb`, rows of side * 4 bytes, this machine's byte order), which
// the program takes as they are, with no decoder; with --png, as PNG files
// (`<base-name>-<side>.png`), the sizes an installed icon theme carries.
//   RenderIcon [--png] <svg> <out-dir> <base-name> <side>...

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <cstdio>

int main(int argc, char **argv)
{
    const bool png = argc > 1 && QByteArray(argv[1]) == "--png";
    if (png) {
        --argc;
        ++argv;
    }
    if (argc < 5) {
        std::fprintf(stderr, "usage: %s [--png] <svg> <out-dir> <base-name> <side>...\n", argv[0]);
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QSvgRenderer renderer(QString::fromLocal8Bit(argv[1]));
    if (!renderer.isValid()) {
        std::fprintf(stderr, "%s: cannot read %s\n", argv[0], argv[1]);
        return 1;
    }
    const QDir out(QString::fromLocal8Bit(argv[2]));
    QDir().mkpath(out.path());
    for (int i = 4; i < argc; ++i) {
        const int side = QByteArray(argv[i]).toInt();
        QSize size = renderer.defaultSize();
        size.scale(QSize(side, side), Qt::KeepAspectRatio);
        QImage image(size, QImage::Format_ARGB32_Premultiplied);
        image.fill(0);
        QPainter painter(&image);
        renderer.render(&painter);
        painter.end();
        const QString file = out.filePath(QStringLiteral("%1-%2.%3")
                                              .arg(QString::fromLocal8Bit(argv[3]))
                                              .arg(side)
                                              .arg(png ? QStringLiteral("png") : QStringLiteral("argb")));
        QFile pixels(file);
        const bool written = png ? image.save(file, "PNG")
                                 : pixels.open(QIODevice::WriteOnly)
                && pixels.write(reinterpret_cast<const char *>(image.constBits()), image.sizeInBytes())
                    == image.sizeInBytes();
        if (side <= 0 || size != QSize(side, side) || !written) {
            std::fprintf(stderr, "%s: cannot write %s\n", argv[0], qPrintable(file));
            return 1;
        }
    }
    return 0;
}
