#pragma once

#include <QTabBar>

// The tab strip of the property sheets: in the dark scheme the program draws it
// (unselected tabs RGB(16,16,16), the selected one black or the highlight colour
// when focused, outlines in line grey); in the light schemes it paints as usual.
class DarkTabs : public QTabBar {
  Q_OBJECT
 public:
  explicit DarkTabs(QWidget* parent = nullptr);

  bool TabsAtBottom() const { return shape() == QTabBar::RoundedSouth; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void PaintTab(class QPainter& p, int index, bool selected);
};
