#pragma once

class QWidget;

// The pass that every dialog, page and wizard runs once after its own
// initialisation: marked static texts become small labels, small text or
// section titles (and lose their marker), own combo boxes are laid out. The
// look of buttons, check boxes, radio buttons, combos, lines and group boxes
// comes from the program's style (KalderStyle), so no control is swapped.
class BaseCtrls {
 public:
  // Runs the pass over the window's children; returns the number of controls
  // it changed.
  int Replace(QWidget* dialog);
  int Count() const { return count_; }

 private:
  int count_ = 0;
};
