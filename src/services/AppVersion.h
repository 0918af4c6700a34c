#pragma once

#include <QString>

// The application's short version string, from the CMake project version.
namespace AppVersion {
QString current();
}
