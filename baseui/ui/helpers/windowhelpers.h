#pragma once

#include <QColor>
#include <string_view>

class QImage;
class QMenu;
class QPainter;
class QPixmap;
class QPushButton;
class QWidget;

// Tidies a menu after items were removed (menus built from the switched-on
// modules): sub-menus left empty go, doubled separators become one, and no
// separator stays first or last.
void PruneEmptyMenus(QMenu* menu);

// Draws the picture at (x, y) in its full size, leaving out the pixels of the
// transparent colour.
void DrawTransparentBitmap(QPainter& painter, const QImage& image, int x, int y,
                           const QColor& transparent);

// Puts the text on the clipboard.
void CopyTextToClipboard(std::string_view text);

// For every thin vertical line of the dialog (a VertLine or vertical frame line
// narrower than 6 pixels) that lies between two neighbours of the controls
// firstId .. firstId + count - 1 and reaches above and below the first of them:
// moves the line to the middle of the gap between the two.
void CenterVerticalSeparators(QWidget* dialog, int firstId, int count);

// Gives a button a picture and sizes it to the picture plus the frame.
void SetupBitmapButton(QPushButton* button, const QPixmap& picture);
