#include "base/ui/testing/render.h"

#include <QDir>
#include <QFileInfo>
#include <QLayout>
#include <QPainter>
#include <QPixmap>
#include <QWidget>

#include "base/display/displaysettings.h"
#include "base/ui/dialogs/base0dlg.h"
#include "base/ui/dialogs/base0sheet.h"

namespace kalder::testing {

QImage RenderWidget(QWidget* widget, bool withCaption) {
  if (!widget) return {};
  // A dialog of the bases that never ran is fitted and initialised first.
  if (auto* dialog = dynamic_cast<Base0Dlg*>(widget); dialog && !dialog->IsPrepared())
    dialog->PrepareDialog();
  if (auto* sheet = dynamic_cast<Base0Sheet*>(widget); sheet && !sheet->IsPrepared())
    sheet->PrepareSheet();
  widget->ensurePolished();
  if (!widget->isVisible()) {
    if (QLayout* l = widget->layout()) l->activate();
    if (widget->size().isEmpty() || !widget->testAttribute(Qt::WA_Resized)) widget->adjustSize();
  }
  const QPixmap body = widget->grab();
  if (!withCaption || !widget->isWindow()) return body.toImage();

  const int captionH = 26;
  QImage out(body.width() + 2, body.height() + captionH + 1, QImage::Format_ARGB32);
  const bool dark = IsDarkScheme();
  out.fill(dark ? QColor(60, 60, 60) : QColor(160, 160, 160));
  QPainter p(&out);
  const QRect caption(1, 0, body.width(), captionH);
  p.fillRect(caption, dark ? QColor(32, 32, 32) : QColor(232, 232, 232));
  QFont f = widget->font();
  f.setBold(true);
  p.setFont(f);
  p.setPen(dark ? QColor(235, 235, 235) : QColor(20, 20, 20));
  p.drawText(caption.adjusted(8, 0, -8, 0), Qt::AlignVCenter | Qt::AlignLeft,
             widget->windowTitle());
  p.drawPixmap(1, captionH, body);
  return out;
}

bool RenderToPng(QWidget* widget, const QString& path, bool withCaption) {
  const QImage image = RenderWidget(widget, withCaption);
  if (image.isNull()) return false;
  QDir().mkpath(QFileInfo(path).absolutePath());
  return image.save(path, "PNG");
}

}  // namespace kalder::testing
