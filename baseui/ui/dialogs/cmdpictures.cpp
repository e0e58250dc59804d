/*
 * Draws the command bar's pictures as shapes scaled to the given rectangle, so no image files are
 * needed. DrawCmdPicture paints one picture with a caller's painter and gives it back in its
 * former state; caption buttons use it directly. CmdPicturePixmap runs the same drawing on a
 * transparent pixmap for the icons of menu entries.
 */
#include "baseui/ui/dialogs/cmdpictures.h"

#include <QPainter>
#include <QPainterPath>

void DrawCmdPicture(QPainter& p, CmdPicture picture, const QRect& r, bool enabled, bool onDark) {
  const QColor ink = onDark ? QColor(227, 227, 227) : QColor(40, 40, 40);
  p.save();
  p.setRenderHint(QPainter::Antialiasing, true);
  const qreal w = r.width();
  const qreal h = r.height();
  const qreal s = std::min(w, h);
  // The centre is taken in floating point because QRect::center rounds down: a 16 by 14 rectangle
  // at (2, 2) gives (10, 9) here and (9, 8) there.
  const QPointF c = QRectF(r).center();
  switch (picture) {
    case CmdPicture::Close: {
      p.setPen(QPen(ink, std::max(1.5, s / 9.0), Qt::SolidLine, Qt::RoundCap));
      const qreal d = s * 0.28;
      p.drawLine(QPointF(c.x() - d, c.y() - d), QPointF(c.x() + d, c.y() + d));
      p.drawLine(QPointF(c.x() + d, c.y() - d), QPointF(c.x() - d, c.y() + d));
      break;
    }
    case CmdPicture::Help: {
      QFont f = p.font();
      f.setBold(true);
      // The font follows the button, 11 pixels for s = 14, but does not go below 8.
      f.setPixelSize(std::max(8, static_cast<int>(s * 0.8)));
      p.setFont(f);
      p.setPen(ink);
      p.drawText(r, Qt::AlignCenter, QStringLiteral("?"));
      break;
    }
    case CmdPicture::Check: {
      // Pen width grows with the button: 1 below 11 pixels, 2 below 25, 3 below 36.
      const int hh = r.height();
      const int pen = hh < 11 ? 1 : hh < 25 ? 2 : hh < 36 ? 3 : 4;
      p.setPen(QPen(QColor(0, 127, 0), pen, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
      QPainterPath path;
      path.moveTo(c.x() - s * 0.30, c.y());
      path.lineTo(c.x() - s * 0.08, c.y() + s * 0.24);
      path.lineTo(c.x() + s * 0.32, c.y() - s * 0.26);
      p.drawPath(path);
      break;
    }
    case CmdPicture::Print: {
      // The parts overlap, so the order matters: the body covers the lower edge of the back sheet,
      // and the front sheet is drawn over the body.
      const QRectF body(c.x() - s * 0.40, c.y() - s * 0.12, s * 0.80, s * 0.34);
      p.setPen(QPen(QColor(60, 60, 60), 1.0));
      p.setBrush(QColor(200, 200, 200));
      p.drawRect(QRectF(c.x() - s * 0.26, c.y() - s * 0.40, s * 0.52, s * 0.30));
      p.setBrush(QColor(120, 120, 120));
      p.drawRect(body);
      p.setBrush(Qt::white);
      p.drawRect(QRectF(c.x() - s * 0.26, c.y() + s * 0.10, s * 0.52, s * 0.28));
      break;
    }
    case CmdPicture::Edek: {
      const QRectF env(c.x() - s * 0.40, c.y() - s * 0.26, s * 0.80, s * 0.52);
      p.setPen(QPen(QColor(30, 60, 140), 1.0));
      p.setBrush(QColor(230, 238, 255));
      p.drawRect(env);
      p.drawLine(env.topLeft(), QPointF(c.x(), c.y() + s * 0.04));
      p.drawLine(env.topRight(), QPointF(c.x(), c.y() + s * 0.04));
      p.setPen(QPen(QColor(200, 0, 0), 1.2));
      // Without this the envelope's fill would also fill the circle.
      p.setBrush(Qt::NoBrush);
      p.drawEllipse(QPointF(env.right() - s * 0.06, env.top() + s * 0.04), s * 0.10, s * 0.10);
      break;
    }
    case CmdPicture::Update: {
      const QColor col = enabled ? QColor(0, 110, 200) : QColor(150, 150, 150);
      p.setPen(QPen(col, std::max(1.5, s / 10.0), Qt::SolidLine, Qt::RoundCap));
      const QRectF arc(c.x() - s * 0.30, c.y() - s * 0.30, s * 0.60, s * 0.60);
      // Qt counts arc angles in sixteenths of a degree, counter-clockwise from three o'clock. The
      // arcs run from 30 to 180 and from 210 to 360 degrees, so they end at the left and right
      // points where the arrowheads sit, one pointing down and one up.
      p.drawArc(arc, 30 * 16, 150 * 16);
      p.drawArc(arc, 210 * 16, 150 * 16);
      p.setBrush(col);
      p.setPen(Qt::NoPen);
      QPolygonF a1, a2;
      const QPointF e1(c.x() - s * 0.30, c.y());
      const QPointF e2(c.x() + s * 0.30, c.y());
      a1 << QPointF(e1.x() - s * 0.12, e1.y() - s * 0.06)
         << QPointF(e1.x() + s * 0.12, e1.y() - s * 0.06) << QPointF(e1.x(), e1.y() + s * 0.10);
      a2 << QPointF(e2.x() - s * 0.12, e2.y() + s * 0.06)
         << QPointF(e2.x() + s * 0.12, e2.y() + s * 0.06) << QPointF(e2.x(), e2.y() - s * 0.10);
      p.drawPolygon(a1);
      p.drawPolygon(a2);
      break;
    }
    case CmdPicture::Popup: {
      // Rows of 7, 5, 3 and 1 pixels.
      p.setRenderHint(QPainter::Antialiasing, false);
      // This mark keeps its pixel size whatever the rectangle. For one 9 wide and 14 high at (16,
      // 2) the centre is (20.5, 9), so the top row covers x 17 to 23 at y 7 and the tip is at (20,
      // 10).
      const int x0 = static_cast<int>(c.x()) - 3;
      const int y0 = static_cast<int>(c.y()) - 2;
      for (int row = 0; row < 4; ++row)
        p.fillRect(QRect(x0 + row, y0 + row, 7 - 2 * row, 1), onDark ? ink : QColor(Qt::black));
      break;
    }
  }
  p.restore();
}

QPixmap CmdPicturePixmap(CmdPicture picture, int size, bool enabled, bool onDark) {
  QPixmap pm(size, size);
  // A new pixmap has undefined content, so it is cleared before drawing.
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  DrawCmdPicture(p, picture, QRect(0, 0, size, size), enabled, onDark);
  return pm;
}
