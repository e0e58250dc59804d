#pragma once

#include "base/palette/markingpalette.h"
#include "baseui/ui/controls/basecombo.h"

// The drop-down of colour markings: "0. <brak oznaczenia>" in the default
// colours, then "n. description" of each marking in its own colours, in the
// list and in the field.
class PaletteCombo : public DropList {
  Q_OBJECT
 public:
  explicit PaletteCombo(QWidget* parent = nullptr);

  // Items 0 to the palette's count.
  void Fill(const MarkingPalette& palette);
  // The colours of an item (the default ones for item 0).
  MarkingColors ItemColors(int index) const;

 protected:
  void paintEvent(QPaintEvent* event) override;
};
