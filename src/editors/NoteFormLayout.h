#pragma once

#include "editors/FormButton.h"

#include <QColor>
#include <QString>

#include <functional>

class ColorSwatchRow;
class NoteOptionRows;
class NotePaperCard;
class QHBoxLayout;
class QWidget;
class WindowTrafficLights;
struct NoteEditorServices;
struct NoteFormState;

// The pieces both note forms are laid out from: the header row, the swatch row, the looks
// of their buttons, and showing the form's state.
namespace NoteFormLayout {

enum class Form { add, edit };

// The header row: the window dots, the back button "Wall", the title between two
// flexible spaces, and `trailing` (the clear 70 x 20 box, or the "Save" capsule).
struct Header {
    QWidget *row = nullptr;
    WindowTrafficLights *dots = nullptr;
    FormButton *back = nullptr;
};
Header makeHeader(Form form, const QString &title, QWidget *trailing, QWidget *parent);

// The swatch row: a pick sets the colour, shows the form again (`refresh`) and plays the
// stick sound. `state` and `services` outlive the row (the form's model holds them).
ColorSwatchRow *makeSwatches(NoteFormState &state, const NoteEditorServices &services, std::function<void()> refresh);

// Shows `state` on the paper card, the swatch row and the option rows.
void showState(const NoteFormState &state, NotePaperCard *card, ColorSwatchRow *swatches, NoteOptionRows *rows);

FormButton::Look backLook(Form form);
FormButton::Look saveLook(const QColor &noteColor);
// "Stick Note", 300 x 32; `enabledLevel` 0 shows the disabled look, 1 the enabled one.
FormButton::Look stickLook(const QColor &noteColor, qreal enabledLevel);
QColor stickForeground(qreal enabledLevel);
QColor stickBackground(const QColor &noteColor, qreal enabledLevel);
FormButton::Look tearLook();
FormButton::Look deleteLook();

// The platform's standard red in a dark appearance.
inline const QColor destructiveRed{0xFF, 0x45, 0x3A};
// The secondary foreground on the dark board.
inline const QColor secondaryForeground{255, 255, 255, 128};

} // namespace NoteFormLayout
