/*
 * Gives a window a solid background colour. When the skin file is present, it colours the window
 * and its frames, option buttons, check boxes and labels with the application palette's button
 * face.
 */
#include "skin.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QPalette>
#include <QRadioButton>

namespace app {

namespace {

bool takesSkinColour(const QWidget& control) {
    return qobject_cast<const QRadioButton*>(&control) ||
           qobject_cast<const QCheckBox*>(&control) || qobject_cast<const QGroupBox*>(&control) ||
           qobject_cast<const QLabel*>(&control);
}

} // namespace

void setBackColor(QWidget& widget, const QColor& colour) {
    QPalette palette = widget.palette();
    palette.setColor(widget.backgroundRole(), colour);
    widget.setPalette(palette);
    // Without auto-fill, a widget does not paint its palette background, and the colour would not
    // show.
    widget.setAutoFillBackground(true);
}

void ApplySkin(QWidget& window, const QString& programFolder) {
    const QFileInfo skin(programFolder + SkinFile);
    // Only files count, hidden ones included; a folder of that name does not.
    if (QDir(skin.path()).entryList({skin.fileName()}, QDir::Files | QDir::Hidden).isEmpty())
        return;
    const QColor buttonFace = QApplication::palette().color(QPalette::Button);
    setBackColor(window, buttonFace);
    for (QWidget* control : window.findChildren<QWidget*>())
        if (takesSkinColour(*control))
            setBackColor(*control, buttonFace);
}

} // namespace app
