#pragma once

#include <QString>

// Editors often show their document's path in the window title ("~/src/app/main.c -
// Sublime Text", "/home/a/x.c - Code" with a full-path title setting). This finds the first
// absolute path in a title: a "file://" URL, a path starting with '/', or one starting with
// "~/" (taken under `homeDir`). The path ends before the usual title separators (" - ",
// " — ", " – ", " | ", " • ", " (", " [") or a closing quote. Null when there is none.
QString documentPathFromTitle(const QString &title, const QString &homeDir);
