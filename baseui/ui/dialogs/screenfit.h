#pragma once

#include <QRect>
#include <QSize>
#include <QString>
#include <functional>

// The screen a dialog is fitted to: its work area (the screen less the
// desktop's panels). Tests set another size; an empty size returns to the
// real one.
QSize DialogScreenSize();
void SetDialogScreenSize(QSize size);

class QWidget;
// The work area a window shown on the screen is kept within: that of the
// screen it is on, of the size tests set when they set one.
QRect DialogWorkArea(const QWidget* window);

// The height of a window caption that the window manager adds above a dialog.
int DialogCaptionHeight();

// The width a window needs for its whole title in the caption: the title in
// the bold title-bar font of the desktop (or the program's, when wider), the
// window manager's buttons and margins.
int CaptionTitleWidth(const QString& title);

// At the largest font (index 0) on a screen of at least 1024 x 720 a dialog
// too tall for the screen scrolls instead of taking a smaller font.
bool ScrollsTallDialogs(int fontIndex, QSize screen);

struct FontFit {
  int fontIndex = 0;  // -1 = the emergency size of 7 points
  int overflow = 0;   // pixels the dialog scrolls by, 0 = no scrolling
  QSize needed;       // the window at the font asked for, caption included
};

// Chooses the dialog font: from startIndex down to the emergency index, the
// first at which the window (size at that index, caption included) fits the
// screen. At index 0 on a screen of at least 1024 x 720 a dialog that is too
// tall scrolls instead (overflow = its height over the screen's), whatever its
// width.
FontFit ChooseDialogFont(int startIndex, QSize screen,
                         const std::function<QSize(int index)>& windowSizeAt);
