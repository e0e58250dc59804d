#include "baseui/ui/helpers/windowhelpers.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFrame>
#include <QImage>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QStyle>

#include "baseui/ui/dialogs/ctrlid.h"

void PruneEmptyMenus(QMenu* menu) {
  if (!menu) return;
  QList<QAction*> actions = menu->actions();
  bool nextIsSeparatorOrEnd = true;  // what follows the item, after pruning
  for (int i = actions.size() - 1; i >= 0; --i) {
    QAction* a = actions[i];
    if (QMenu* sub = a->menu()) {
      PruneEmptyMenus(sub);
      if (sub->actions().isEmpty()) {
        menu->removeAction(a);
        continue;
      }
      nextIsSeparatorOrEnd = false;
    } else if (a->isSeparator()) {
      if (nextIsSeparatorOrEnd) {
        menu->removeAction(a);
        continue;
      }
      nextIsSeparatorOrEnd = true;
    } else {
      nextIsSeparatorOrEnd = false;
    }
  }
  const QList<QAction*> left = menu->actions();
  if (!left.isEmpty() && left.first()->isSeparator()) menu->removeAction(left.first());
}

void DrawTransparentBitmap(QPainter& painter, const QImage& image, int x, int y,
                           const QColor& transparent) {
  QImage masked = image.convertToFormat(QImage::Format_ARGB32);
  const QRgb key = transparent.rgb() & 0xFFFFFFu;
  for (int row = 0; row < masked.height(); ++row) {
    auto* line = reinterpret_cast<QRgb*>(masked.scanLine(row));
    for (int col = 0; col < masked.width(); ++col)
      if ((line[col] & 0xFFFFFFu) == key) line[col] = 0;
  }
  painter.drawImage(x, y, masked);
}

void CopyTextToClipboard(std::string_view text) {
  if (QClipboard* clipboard = QApplication::clipboard())
    clipboard->setText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
}

void CenterVerticalSeparators(QWidget* dialog, int firstId, int count) {
  if (!dialog || count < 2) return;
  for (QFrame* line : dialog->findChildren<QFrame*>()) {
    if (line->frameShape() != QFrame::VLine || line->width() >= 6) continue;
    const QRect l(line->mapTo(dialog, QPoint(0, 0)), line->size());
    for (int id = firstId; id + 1 < firstId + count; ++id) {
      QWidget* a = FindCtrl(dialog, id);
      QWidget* b = FindCtrl(dialog, id + 1);
      if (!a || !b) continue;
      const QRect ra(a->mapTo(dialog, QPoint(0, 0)), a->size());
      const QRect rb(b->mapTo(dialog, QPoint(0, 0)), b->size());
      const bool between = l.left() >= ra.right() && l.right() <= rb.left();
      const bool spans = l.top() <= ra.top() && l.bottom() >= ra.bottom();
      if (!between || !spans) continue;
      const int middle = (ra.right() + 1 + rb.left()) / 2;
      line->move(line->pos() + QPoint(middle - l.left(), 0));
      break;
    }
  }
}

void SetupBitmapButton(QPushButton* button, const QPixmap& picture) {
  if (!button) return;
  button->setIcon(QIcon(picture));
  button->setIconSize(picture.size());
  const int edge = button->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, button);
  button->setFixedSize(picture.width() + 2 * (edge + 2), picture.height() + 2 * (edge + 2));
}
