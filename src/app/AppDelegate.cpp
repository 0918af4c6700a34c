#include "app/AppDelegate.h"

namespace {
QPointer<AppDelegate> sharedDelegate;
}

struct AppDelegate::Services {};

AppDelegate::AppDelegate(Clock clock, QObject *parent) : QObject(parent), m_clock(std::move(clock)) {}
AppDelegate::~AppDelegate() = default;
AppDelegate *AppDelegate::shared() { return sharedDelegate.data(); }
ModelContainer *AppDelegate::container() const { return nullptr; }
FloatingPanel *AppDelegate::panel() const { return nullptr; }
StatusBarController *AppDelegate::statusBar() const { return nullptr; }
HotkeyManager *AppDelegate::hotkey() const { return nullptr; }
TaskScheduler *AppDelegate::scheduler() const { return nullptr; }
WakeResurfaceController *AppDelegate::wakeResurface() const { return nullptr; }
bool AppDelegate::applicationDidFinishLaunching() { sharedDelegate = this; return false; }
bool AppDelegate::applicationShouldHandleReopen(bool) { return true; }
void AppDelegate::applicationWillTerminate() {}
void AppDelegate::showAddTask() {}
void AppDelegate::restickDueNotes() {}
void AppDelegate::planNudgeIfDue() {}
QString AppDelegate::planNudgeDay(const QDateTime &now) { return now.toLocalTime().date().toString(Qt::ISODate); }
bool AppDelegate::planNudgeDue(const QVariant &, bool, const QDateTime &, bool, const QVariant &) { return false; }
bool AppDelegate::reopenPresentsBoard(bool hasBoard, bool hasVisibleWindows) { return hasBoard && !hasVisibleWindows; }
bool AppDelegate::shouldRestick(const Task &, const QDateTime &) { return false; }
void AppDelegate::registerDefaults() {}
void AppDelegate::applyOnceOnlyDefaults() {}
bool AppDelegate::openStore() { return false; }
void AppDelegate::scheduleNudge(int) {}
