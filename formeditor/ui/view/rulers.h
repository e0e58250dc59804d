#pragma once

#include <QWidget>

class QPainter;

namespace dravel {

class CDravView;

// Draws a number with the rulers' pixel digits (black, one pixel per set cell).
void DrawRulerDigits(QPainter& painter, int value, int x, int y, bool vertical);

// The millimetre rulers along the top and the left edge of a form window's
// field view, read from the view's scale and scroll offsets when painted.
class CHMetric : public QWidget {
  Q_OBJECT
 public:
  explicit CHMetric(CDravView& view);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  CDravView& view_;
};

class CVMetric : public QWidget {
  Q_OBJECT
 public:
  explicit CVMetric(CDravView& view);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  CDravView& view_;
};

}  // namespace dravel
