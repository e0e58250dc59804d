#pragma once

#include <QLabel>

#include "base/amount/amount.h"
#include "base/amount/ratio.h"

// The read-only box of a computed value (declaration positions, totals): a
// double, an amount or a rate drawn right-aligned with the regional
// separators, with an optional field-number label in its top left corner. In
// the light schemes a white box with blue text unless the dialog marks it; in
// the dark scheme the dialog's black with light grey text.
class CNumStatic : public QLabel {
  Q_OBJECT
 public:
  enum class Kind { Double = 0, Amount = 1, Ratio = 2 };

  CNumStatic(bool localeSeparators, int decimals, bool showZero, QWidget* parent = nullptr);
  ~CNumStatic() override;

  void SetDouble(double value);
  void SetAmount(CAmount amount);
  void SetRatio(CRatio ratio);
  void SetLabel(const QString& label);
  QString GetLabel() const { return label_; }

  void SetWhiteBox(bool on);
  void SetBottomAligned(bool on);

  Kind GetKind() const { return kind_; }
  // The text as drawn; empty when a zero is not shown.
  QString GetDisplayText() const;

  // Takes the place of the dialog's static with that id; an empty label takes
  // the static's own text (the number of the box on the form).
  bool SubclassDlgItem(int id, QWidget* dialog);

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  bool IsZeroValue() const;
  void Refresh();

  bool localeSeparators_;
  int decimals_;
  bool showZero_;
  bool whiteBox_ = true;
  bool bottomAligned_ = false;
  QString label_;
  Kind kind_ = Kind::Double;
  double double_ = 0.0;
  CAmount amount_;
  CRatio ratio_;
};
