/*
 * Fixed location texts, one per trapped handler, that each handler puts into the error reports it
 * raises. Being inline, every file that includes this header shares the same objects.
 */
#pragma once

#include <QString>

// The location each trapped handler gives in its error reports.
namespace app::tags {
inline const QString FormLoad = QStringLiteral("Vandrel2021/08/31.Form1.Form_Load");
inline const QString PushButton1Click = QStringLiteral("Vandrel2021/08/31.Form1.PushButton1_Click");
inline const QString PushButton2Click = QStringLiteral("Vandrel2021/08/31.Form1.PushButton2_Click");
inline const QString PushButton3Click = QStringLiteral("Vandrel2021/08/31.Form1.PushButton3_Click");
inline const QString PushButton4Click = QStringLiteral("Vandrel2021/08/31.Form1.PushButton4_Click");
inline const QString PushButton5Click = QStringLiteral("Vandrel2021/08/31.Form1.PushButton5_Click");
inline const QString PushButton6Click = QStringLiteral("Vandrel2021/08/31.Form1.PushButton6_Click");
// Unlike the tags above, this one names a different class and method prefix.
inline const QString GetSubDirectories2016 =
    QStringLiteral("TessmoorTitle2021/08/31.AddFolder.GetSubDirectories2016");
} // namespace app::tags
