#pragma once

#include "docgen/forms/formmodel.h"

class CNumEdit;
class QCheckBox;
class QGroupBox;
class QRadioButton;
class QWidget;

namespace dravel {

// The format's controls of the field-properties and the formats dialogs: the
// character width in percent (1021) with the pitch presets 1022-1024, which
// write 100, 83 and 59 into it; the alignment radios 106-108 (one checked, or
// none for a value outside 0..2); the face check boxes 109-111. The group
// boxes are children of parent, the check boxes of faceParent; the dialogs
// lay them out and connect what a change does.
struct FormatControls {
  FormatControls(QWidget* parent, QWidget* faceParent);

  // Shows a format's width, pitch, alignment and face.
  void Show(const CFieldFormat& format);
  // Checks the preset whose percent is the typed width, none for another.
  void ShowPitchOfWidth();
  // The typed width, truncated to a whole number.
  int WidthPercent() const;
  // The checked alignment, -1 when none is.
  int Alignment() const;
  // The three marks of the face into the format.
  void TakeFace(CFieldFormat& format) const;

  QGroupBox* widthBox;
  CNumEdit* width;
  QRadioButton* pitch[3];
  QGroupBox* alignBox;
  QRadioButton* align[3];
  QCheckBox* bold;
  QCheckBox* italic;
  QCheckBox* underline;
};

}  // namespace dravel
