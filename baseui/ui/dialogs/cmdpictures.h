#pragma once

#include <QPixmap>

// The small pictures of the command bar, drawn by the program: the close and
// help glyphs, the green check mark, the printer, the e-declaration envelope,
// the update arrows (greyed when disabled) and the drop-down mark.
enum class CmdPicture { Close, Help, Check, Print, Edek, Update, Popup };

// Draws the picture into the rectangle; the glyphs (close, help, drop-down) in
// light grey on a dark background.
void DrawCmdPicture(class QPainter& painter, CmdPicture picture, const QRect& rect,
                    bool enabled = true, bool onDark = false);
QPixmap CmdPicturePixmap(CmdPicture picture, int size, bool enabled = true, bool onDark = false);
