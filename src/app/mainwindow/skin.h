#pragma once

#include <QColor>
#include <QString>

class QWidget;

namespace app {

// Where the skin file lies below the program folder.
inline const QString SkinFile = QStringLiteral("/x/o.cjs");

// The window's background colour, the button-face colour when the skin file is present.
void setBackColor(QWidget& widget, const QColor& colour);

// With the skin file present, gives the window and its frames, option buttons, check boxes
// and labels the button-face colour; without it, changes nothing. This build has no skin
// component, so the skin itself is not drawn.
void ApplySkin(QWidget& window, const QString& programFolder);

} // namespace app
