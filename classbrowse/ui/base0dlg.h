#pragma once

#include <QDialog>
#include <QFont>
#include <QSize>

namespace classbrowse {

// The font level of the browsing call, 0 to 3 (the program's dialog-font
// setting): Browse stores it for the dialogs it opens.
void SetFontLevel(int level);
int FontLevel();

// The screen the dialogs must fit: the primary screen's size unless one is set
// (tests; an empty size goes back to the screen's).
void SetFittingScreen(QSize size);
QSize FittingScreen();

// The program's dialog face, DejaVu Sans in place of the designed Tahoma.
QFont DialogFace(int points);

// Dialog units of a font, as Windows computed them: the average width of the
// letters and the line height; a horizontal unit is cw / 4, a vertical ch / 8.
struct DialogUnits {
  int cw = 6;
  int ch = 13;
  static DialogUnits Of(const QFont& font);
  int X(int dlu) const { return (dlu * cw + 2) / 4; }
  int Y(int dlu) const { return (dlu * ch + 4) / 8; }
};

// The small base of the browsers' dialogs. A dialog is laid out for its
// template size in dialog units; its font follows the font level: 8 points at
// level 0, else the largest of 14 (level 3 and up), 12 and 10 points, from
// the level down, whose window (caption included) fits the screen, and 8
// points when none does. The dialog takes its parent's palette, so it shows
// in the scheme of the window it opens over.
class Base0Dlg : public QDialog {
  Q_OBJECT
 public:
  Base0Dlg(QSize templateDlu, QWidget* parent);

  // The point size fitting brings for a level, a template and a screen.
  static int FittedPoints(int level, QSize templateDlu, QSize screen);
  // The window's size in pixels at that point size, caption included.
  static QSize WindowSize(QSize templateDlu, int points);

  // Fits the font, lays the dialog out and runs OnInitDialog, once.
  void Prepare();
  // Prepare, then the modal run; the result the dialog ended with.
  int DoModal();

  int Points() const { return points_; }
  DialogUnits Units() const { return DialogUnits::Of(font()); }

 protected:
  // Fills the controls after the fitting, before the dialog shows.
  virtual void OnInitDialog() {}

 private:
  QSize templateDlu_;
  int points_ = 8;
  bool prepared_ = false;
};

}  // namespace classbrowse
