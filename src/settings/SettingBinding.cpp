/*
 * Ties a control to one stored key in both directions. A user's action writes the key, and a
 * reported change of the key moves the control with its signals blocked, so the two directions
 * cannot feed each other. The control is the context of the connections and they end with it, but
 * `defaults` is captured by reference and must outlive the control.
 */
#include "settings/SettingBinding.h"

#include "platform/Defaults.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QSignalBlocker>

namespace SettingBinding {

bool shownBool(const Defaults &defaults, const QString &key, bool fallback) { return defaults.boolOr(key, fallback); }

// Tells a missing value from one of the wrong type: with nothing stored the fallback is shown,
// while a stored number gives empty text, which bindChoice shows as no selection.
QString shownText(const Defaults &defaults, const QString &key, const QString &fallback)
{
    const QVariant value = defaults.value(key);
    if (!value.isValid())
        return fallback;
    return value.typeId() == QMetaType::QString ? value.toString() : QString();
}

void bindSwitch(QAbstractButton *control, Defaults &defaults, const QString &key, bool fallback)
{
    // The blocker silences the control entirely, so other listeners to its `toggled` signal do not
    // hear of these moves either.
    auto show = [control, &defaults, key, fallback] {
        // Moving the control is never a change of the user's: nothing is written for it.
        const QSignalBlocker quiet(control);
        control->setChecked(shownBool(defaults, key, fallback));
    };
    show();
    QObject::connect(&defaults, &Defaults::valueChanged, control, [show, key](const QString &changed) {
        if (changed == key)
            show();
    });
    // Clicks only: a programmatic setChecked never writes.
    QObject::connect(control, &QAbstractButton::clicked, control,
                     [&defaults, key](bool checked) { defaults.setValue(key, checked); });
}

void bindChoice(QComboBox *control, Defaults &defaults, const QString &key, const QString &fallback)
{
    auto show = [control, &defaults, key, fallback] {
        const QSignalBlocker quiet(control);
        const QString raw = shownText(defaults, key, fallback);
        // An index of -1 clears the selection. findData also returns it for a text that matches no
        // item, so an unknown value is shown as no choice and stays stored until the user picks
        // one.
        control->setCurrentIndex(raw.isEmpty() ? -1 : control->findData(raw));
    };
    show();
    QObject::connect(&defaults, &Defaults::valueChanged, control, [show, key](const QString &changed) {
        if (changed == key)
            show();
    });
    // `activated` comes from the user only.
    QObject::connect(control, &QComboBox::activated, control, [control, &defaults, key](int index) {
        // An item without data yields an invalid value, and picking it leaves the stored setting
        // as it was.
        const QVariant raw = control->itemData(index);
        if (raw.isValid())
            defaults.setValue(key, raw.toString());
    });
}

} // namespace SettingBinding
