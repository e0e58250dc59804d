/*
 * Sizes the browsers' dialogs from a template in dialog units and a font chosen to fit the screen.
 * The font level and an optional screen size are shared by all dialogs, so they must be set before
 * a dialog is prepared. Prepare picks the point size, applies the font, derives pixels from it and
 * then lets the derived class fill its controls; DoModal does this before the modal run.
 */
#include "classbrowse/ui/base0dlg.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLayout>
#include <QScreen>
#include <QStyle>

#include "classbrowse/ui/browsetexts.h"

namespace classbrowse {
namespace {

int& StoredFontLevel() {
  static int level = 0;
  return level;
}

// A default QSize is invalid, which FittingScreen takes as no size set.
QSize& StoredScreen() {
  static QSize size;
  return size;
}

// Level 0 never gets here from FittedPoints, whose loop stops at 1.
int PointsOfLevel(int level) { return level >= 3 ? 14 : level == 2 ? 12 : 10; }

// Margins and gaps of the layouts in the dialog's own units.
void SpaceLayouts(QLayout* layout, const DialogUnits& u, bool outer) {
  // An item that holds a widget or a spacer has no layout, which ends the recursion here.
  if (!layout) return;
  // Only the outermost layout gets the margin; repeated in nested ones, it would indent their
  // contents again.
  if (outer) layout->setContentsMargins(u.X(7), u.Y(7), u.X(7), u.Y(7));
  layout->setSpacing(u.X(4));
  for (int i = 0; i < layout->count(); ++i) SpaceLayouts(layout->itemAt(i)->layout(), u, false);
}

}  // namespace

void SetFontLevel(int level) { StoredFontLevel() = level < 0 ? 0 : level > 3 ? 3 : level; }
int FontLevel() { return StoredFontLevel(); }

void SetFittingScreen(QSize size) { StoredScreen() = size; }

QSize FittingScreen() {
  if (StoredScreen().isValid()) return StoredScreen();
  const QScreen* screen = QGuiApplication::primaryScreen();
  return screen ? screen->geometry().size() : QSize(1024, 768);
}

QFont DialogFace(int points) {
  QFont font(Utf8("DejaVu Sans"));
  font.setPointSize(points);
  return font;
}

DialogUnits DialogUnits::Of(const QFont& font) {
  const QFontMetrics m(font);
  // The string has 52 letters, so width / 26 is twice their average, and adding 1 before halving
  // rounds it. A width of 338 gives 13, then 14 / 2 = 7.
  const int width = m.horizontalAdvance(Utf8("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
  return DialogUnits{(width / 26 + 1) / 2, m.height()};
}

Base0Dlg::Base0Dlg(QSize templateDlu, QWidget* parent) : QDialog(parent), templateDlu_(templateDlu) {
  // Palette and locale of the window it opens over.
  setAttribute(Qt::WA_WindowPropagation);
}

// With units of 6 by 13, a template of 529 by 352 becomes 794 by 572 pixels plus the caption.
QSize Base0Dlg::WindowSize(QSize templateDlu, int points) {
  const DialogUnits u = DialogUnits::Of(DialogFace(points));
  const int caption = QApplication::style()->pixelMetric(QStyle::PM_TitleBarHeight);
  return QSize(u.X(templateDlu.width()), u.Y(templateDlu.height()) + caption);
}

int Base0Dlg::FittedPoints(int level, QSize templateDlu, QSize screen) {
  // A level of 0 or less skips the loop and gets 8 points.
  for (int k = level > 3 ? 3 : level; k >= 1; --k) {
    const QSize size = WindowSize(templateDlu, PointsOfLevel(k));
    if (size.width() <= screen.width() && size.height() <= screen.height()) return PointsOfLevel(k);
  }
  return 8;
}

void Base0Dlg::Prepare() {
  if (prepared_) return;
  // Set before the work, so a call to Prepare from within OnInitDialog returns at once.
  prepared_ = true;
  points_ = FittedPoints(FontLevel(), templateDlu_, FittingScreen());
  setFont(DialogFace(points_));
  // Units reads the dialog's font, so setFont has to come first.
  const DialogUnits u = Units();
  SpaceLayouts(layout(), u, true);
  // The caption is left out here, since a widget's fixed size does not include the window frame.
  setFixedSize(u.X(templateDlu_.width()), u.Y(templateDlu_.height()));
  // Gives the controls their final geometry before OnInitDialog can measure them.
  if (layout()) layout()->activate();
  OnInitDialog();
}

int Base0Dlg::DoModal() {
  Prepare();
  return exec();
}

}  // namespace classbrowse
