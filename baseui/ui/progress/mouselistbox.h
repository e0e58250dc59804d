#pragma once

#include <QListWidget>
#include <QPointer>

// A list box that hands its mouse presses, releases and moves to another
// window (in that window's coordinates), then handles presses and releases
// itself as usual.
class CMouseListBox : public QListWidget {
  Q_OBJECT
 public:
  explicit CMouseListBox(QWidget* target = nullptr, QWidget* parent = nullptr);
  void SetTarget(QWidget* target) { target_ = target; }

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;

 private:
  void Forward(QMouseEvent* event);

  QPointer<QWidget> target_;
};
