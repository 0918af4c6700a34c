// A plain application for the end-to-end tests to pin notes to. One 600 x 400 window titled
// "Pin Test App", carrying a plain vermilion icon of its own; its desktop entry id is
// org.vastrelkin.PinTestApp. It reads commands, one a
// line, from standard input:
//   move X Y WIDTH HEIGHT   moves and resizes the window (client area, root coordinates)
//   quit                    quits
#include <QApplication>
#include <QColor>
#include <QIcon>
#include <QPixmap>
#include <QSocketNotifier>
#include <QWidget>

#include <cstdio>
#include <unistd.h>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("pintestapp"));
    QApplication::setDesktopFileName(QStringLiteral("org.vastrelkin.PinTestApp"));

    QWidget window;
    window.setWindowTitle(QStringLiteral("Pin Test App"));
    window.setStyleSheet(QStringLiteral("background: #2B6CB0;"));
    window.setGeometry(100, 120, 600, 400);
    QPixmap icon(32, 32);
    icon.fill(QColor(0xE0, 0x40, 0x2A));
    window.setWindowIcon(QIcon(icon));
    window.show();

    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QByteArray pending;
    QObject::connect(&input, &QSocketNotifier::activated, &app, [&] {
        char buffer[256];
        const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (n <= 0) {
            input.setEnabled(false); // the writer went away; keep running
            return;
        }
        pending.append(buffer, int(n));
        int end;
        while ((end = pending.indexOf('\n')) >= 0) {
            const QList<QByteArray> words = pending.left(end).simplified().split(' ');
            pending.remove(0, end + 1);
            if (words.value(0) == "quit") {
                QCoreApplication::quit();
            } else if (words.value(0) == "move" && words.size() == 5) {
                window.setGeometry(words[1].toInt(), words[2].toInt(), words[3].toInt(), words[4].toInt());
            }
        }
    });
    std::printf("ready\n");
    std::fflush(stdout);
    return app.exec();
}
