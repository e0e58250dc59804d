/*
 * Supplies icons by their theme names, from the desktop's icon theme when it has them and
 * otherwise drawn here. ThemeIcon first prepares Qt's search paths, once per run, then asks Qt
 * with the drawn icon as the fallback. BundledIcon finds the name in a table of drawing functions
 * and renders it at five sizes. The drawings place their shapes by fractions of the rectangle they
 * are given, so one function serves both 16 and 48 pixels.
 */
#include "baseui/ui/display/themeicons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QStandardPaths>
#include <functional>
#include <map>

#include "baseui/ui/dialogs/cmdpictures.h"

namespace {

using Drawing = std::function<void(QPainter&, const QRectF&)>;

// A white sheet with its top right corner folded.
void Sheet(QPainter& p, const QRectF& r) {
  // The fold is measured on the whole rectangle, not the page: at 16 pixels it is 4.48 on a page
  // 10.88 wide.
  const qreal fold = r.width() * 0.28;
  const QRectF page =
      r.adjusted(r.width() * 0.16, r.height() * 0.06, -r.width() * 0.16, -r.height() * 0.06);
  QPainterPath path;
  path.moveTo(page.topLeft());
  path.lineTo(page.right() - fold, page.top());
  path.lineTo(page.right(), page.top() + fold);
  path.lineTo(page.bottomRight());
  path.lineTo(page.bottomLeft());
  path.closeSubpath();
  p.setPen(QPen(QColor(110, 110, 110), 1.0));
  p.setBrush(Qt::white);
  p.drawPath(path);
  // These two strokes complete the folded corner, down from the top edge and then across to the
  // right edge.
  p.drawLine(QPointF(page.right() - fold, page.top()),
             QPointF(page.right() - fold, page.top() + fold));
  p.drawLine(QPointF(page.right() - fold, page.top() + fold),
             QPointF(page.right(), page.top() + fold));
}

void Lines(QPainter& p, const QRectF& r, int count) {
  p.setPen(QPen(QColor(90, 120, 170), std::max(1.0, r.height() / 16)));
  const qreal left = r.left() + r.width() * 0.28;
  const qreal right = r.right() - r.width() * 0.28;
  for (int i = 0; i < count; ++i) {
    // Three lines fall at 0.42, 0.56 and 0.70 of the height. The page ends at 0.94, so a fifth
    // line, at 0.98, would lie below it.
    const qreal y = r.top() + r.height() * (0.42 + 0.14 * i);
    p.drawLine(QPointF(left, y), QPointF(right, y));
  }
}

void Magnifier(QPainter& p, const QRectF& r) {
  const qreal d = r.width() * 0.55;
  const QRectF lens(r.left() + r.width() * 0.1, r.top() + r.height() * 0.1, d, d);
  p.setPen(QPen(QColor(70, 70, 70), std::max(1.5, r.width() / 10)));
  p.setBrush(QColor(200, 225, 250));
  p.drawEllipse(lens);
  p.setPen(QPen(QColor(120, 80, 40), std::max(2.0, r.width() / 7), Qt::SolidLine, Qt::RoundCap));
  // 0.7071 is the cosine of 45 degrees, so the handle starts on the lens's rim at the lower right
  // and does not cross the glass. At 32 pixels the radius is 8.8 and k about 6.2.
  const qreal k = 0.7071 * d / 2;
  p.drawLine(lens.center() + QPointF(k, k),
             QPointF(r.right() - r.width() * 0.1, r.bottom() - r.height() * 0.1));
}

void Question(QPainter& p, const QRectF& r, const QColor& fill) {
  p.setPen(Qt::NoPen);
  p.setBrush(fill);
  p.drawEllipse(
      r.adjusted(r.width() * 0.08, r.height() * 0.08, -r.width() * 0.08, -r.height() * 0.08));
  QFont f = p.font();
  f.setBold(true);
  // A 16 pixel icon gets a 10 pixel question mark, a 32 pixel one 21; the minimum matters only for
  // smaller rectangles.
  f.setPixelSize(std::max(7, static_cast<int>(r.height() * 0.66)));
  p.setFont(f);
  // The disc was drawn with no pen, and text needs one to show.
  p.setPen(Qt::white);
  p.drawText(r, Qt::AlignCenter, QStringLiteral("?"));
}

void Head(QPainter& p, const QRectF& r, const QColor& color) {
  p.setPen(Qt::NoPen);
  p.setBrush(color);
  // The body starts at 1.1 times the head's diameter, which leaves a gap of a tenth of it. At a
  // width of 16 the head is 6.72 high and the body begins at about 7.39.
  const qreal d = r.width() * 0.42;
  p.drawEllipse(QRectF(r.center().x() - d / 2, r.top(), d, d));
  QPainterPath body;
  body.addRoundedRect(QRectF(r.left(), r.top() + d * 1.1, r.width(), r.height() - d * 1.1),
                      r.width() * 0.35, r.width() * 0.35);
  p.drawPath(body);
}

const std::map<QString, Drawing>& Drawings() {
  // The table is built on the first call and kept for the run, so the iterators BundledIcon takes
  // from it stay valid.
  static const std::map<QString, Drawing> drawings = {
      {QStringLiteral("document-new"),
       [](QPainter& p, const QRectF& r) {
         // The sheet goes first because its white fill would cover the plus, which spans 0.44 to
         // 0.80 of the width.
         Sheet(p, r);
         p.setPen(QPen(QColor(40, 150, 40), std::max(2.0, r.width() / 8)));
         const QPointF c(r.left() + r.width() * 0.62, r.top() + r.height() * 0.66);
         const qreal a = r.width() * 0.18;
         p.drawLine(c - QPointF(a, 0), c + QPointF(a, 0));
         p.drawLine(c - QPointF(0, a), c + QPointF(0, a));
       }},
      {QStringLiteral("document-properties"),
       [](QPainter& p, const QRectF& r) {
         Sheet(p, r);
         Lines(p, r, 3);
       }},
      {QStringLiteral("edit-delete"),
       [](QPainter& p, const QRectF& r) {
         p.setPen(
             QPen(QColor(200, 30, 30), std::max(2.0, r.width() / 6), Qt::SolidLine, Qt::RoundCap));
         // Round caps reach half a pen width past the end points, and the margin leaves room for
         // them: at 32 pixels it is 7.04 and the caps take 2.67.
         const QRectF x =
             r.adjusted(r.width() * 0.22, r.height() * 0.22, -r.width() * 0.22, -r.height() * 0.22);
         p.drawLine(x.topLeft(), x.bottomRight());
         p.drawLine(x.topRight(), x.bottomLeft());
       }},
      {QStringLiteral("view-filter"),
       [](QPainter& p, const QRectF& r) {
         QPainterPath funnel;
         funnel.moveTo(r.left() + r.width() * 0.1, r.top() + r.height() * 0.15);
         funnel.lineTo(r.right() - r.width() * 0.1, r.top() + r.height() * 0.15);
         funnel.lineTo(r.center().x() + r.width() * 0.1, r.top() + r.height() * 0.55);
         funnel.lineTo(r.center().x() + r.width() * 0.1, r.bottom() - r.height() * 0.1);
         // The spout's left corner ends at 0.8 of the height and the right one at 0.9, which gives
         // it a slanted end.
         funnel.lineTo(r.center().x() - r.width() * 0.1, r.bottom() - r.height() * 0.2);
         funnel.lineTo(r.center().x() - r.width() * 0.1, r.top() + r.height() * 0.55);
         funnel.closeSubpath();
         p.setPen(QPen(QColor(60, 60, 60), 1.0));
         p.setBrush(QColor(90, 140, 210));
         p.drawPath(funnel);
       }},
      {QStringLiteral("edit-find"), Magnifier},
      {QStringLiteral("go-next"),
       [](QPainter& p, const QRectF& r) {
         QPainterPath arrow;
         // The arrow is symmetric about this middle height: the shaft reaches 0.12 of the height
         // to each side, the head 0.32.
         const qreal m = r.height() * 0.5;
         arrow.moveTo(r.left() + r.width() * 0.15, r.top() + m - r.height() * 0.12);
         arrow.lineTo(r.left() + r.width() * 0.5, r.top() + m - r.height() * 0.12);
         arrow.lineTo(r.left() + r.width() * 0.5, r.top() + r.height() * 0.18);
         arrow.lineTo(r.right() - r.width() * 0.12, r.top() + m);
         arrow.lineTo(r.left() + r.width() * 0.5, r.bottom() - r.height() * 0.18);
         arrow.lineTo(r.left() + r.width() * 0.5, r.top() + m + r.height() * 0.12);
         arrow.lineTo(r.left() + r.width() * 0.15, r.top() + m + r.height() * 0.12);
         arrow.closeSubpath();
         p.setPen(QPen(QColor(30, 90, 30), 1.0));
         p.setBrush(QColor(70, 170, 70));
         p.drawPath(arrow);
       }},
      {QStringLiteral("document-print"),
       [](QPainter& p, const QRectF& r) {
         // The picture is drawn into whole pixels, the smallest integer rectangle that holds r.
         DrawCmdPicture(p, CmdPicture::Print, r.toAlignedRect());
       }},
      {QStringLiteral("help-contents"),
       [](QPainter& p, const QRectF& r) { Question(p, r, QColor(40, 110, 200)); }},
      {QStringLiteral("help-faq"),
       [](QPainter& p, const QRectF& r) { Question(p, r, QColor(60, 150, 80)); }},
      {QStringLiteral("x-office-address-book"),
       [](QPainter& p, const QRectF& r) {
         const QRectF book =
             r.adjusted(r.width() * 0.18, r.height() * 0.08, -r.width() * 0.14, -r.height() * 0.08);
         p.setPen(QPen(QColor(90, 60, 30), 1.0));
         p.setBrush(QColor(170, 110, 60));
         p.drawRoundedRect(book, 1.5, 1.5);
         p.setBrush(Qt::white);
         // The white label takes the quarter of the cover's height that remains after 0.2 above
         // and 0.55 below.
         p.drawRect(book.adjusted(book.width() * 0.25, book.height() * 0.2, -book.width() * 0.15,
                                  -book.height() * 0.55));
       }},
      {QStringLiteral("system-users"),
       [](QPainter& p, const QRectF& r) {
         // The grey figure is drawn first, so the blue one stands in front where they overlap,
         // between 0.38 and 0.60 of the width.
         Head(p,
              QRectF(r.left() + r.width() * 0.38, r.top() + r.height() * 0.12, r.width() * 0.5,
                     r.height() * 0.76),
              QColor(120, 120, 120));
         Head(p,
              QRectF(r.left() + r.width() * 0.1, r.top() + r.height() * 0.22, r.width() * 0.5,
                     r.height() * 0.7),
              QColor(60, 100, 170));
       }},
  };
  return drawings;
}

}  // namespace

QIcon BundledIcon(const QString& name) {
  const auto it = Drawings().find(name);
  // An unknown name gives a null icon, which leaves ThemeIcon without a fallback for it.
  if (it == Drawings().end()) return {};
  QIcon icon;
  // Each size is drawn anew instead of scaled, so the minimum pen widths keep the small ones
  // readable.
  for (int size : {16, 22, 24, 32, 48}) {
    QPixmap pixmap(size, size);
    // A new pixmap has undefined content, so it is cleared before drawing.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing, true);
    it->second(p, QRectF(0, 0, size, size));
    // Painting must end before the pixmap is handed to the icon.
    p.end();
    icon.addPixmap(pixmap);
  }
  return icon;
}

QIcon ThemeIcon(const QString& name) {
  InstallIconThemeFallback();
  // The argument is evaluated before the call, so a bundled icon is drawn each time, even when the
  // theme has the name.
  return QIcon::fromTheme(name, BundledIcon(name));
}

void InstallIconThemeFallback() {
  static const bool done = [] {
    // Without a desktop (a plain X session, no platform theme) Qt looks in no
    // system folder and knows no theme.
    QStringList paths = QIcon::themeSearchPaths();
    // Folders are appended after the paths Qt already has, which therefore keep their precedence,
    // and a folder already listed is not added twice.
    for (const QString& folder :
         QStandardPaths::locateAll(QStandardPaths::GenericDataLocation, QStringLiteral("icons"),
                                   QStandardPaths::LocateDirectory))
      if (!paths.contains(folder)) paths << folder;
    QIcon::setThemeSearchPaths(paths);
    // A theme name set by the desktop is kept; hicolor, the base theme of the icon theme standard,
    // only fills an empty one.
    if (QIcon::themeName().isEmpty()) QIcon::setThemeName(QStringLiteral("hicolor"));
    const QString fallback = QIcon::fallbackThemeName();
    // A fallback theme other than hicolor is left as it is.
    if (fallback.isEmpty() || fallback == QLatin1String("hicolor"))
      QIcon::setFallbackThemeName(QStringLiteral("Adwaita"));
    return true;
  }();
  (void)done;
}
