#pragma once

#include <QString>
#include <string>
#include <vector>

#include "base/palette/colorref.h"
#include "base/palette/markingpalette.h"
#include "baseui/ui/dialogs/basedlg.h"

class PaletteCombo;
class QLineEdit;

// "Oznaczenia barwne": the seven colour markings of a list, each a short
// description with its own background and text colours (or the normal ones).
// Saving writes the palette file.
class PaletteDlg : public BaseDlg {
  Q_OBJECT
 public:
  static constexpr unsigned kTemplateId = 16386;
  static constexpr int kRows = MarkingPalette::kMaxEditable;

  PaletteDlg(const std::string& path, std::vector<MarkingEntry> entries, QWidget* parent = nullptr);

  // After OK: the entries written (as many as the file holds).
  const std::vector<MarkingEntry>& Entries() const { return entries_; }
  QLineEdit* DescriptionEdit(int row) const { return edits_[static_cast<std::size_t>(row)]; }

  // The buttons of a row: "tła...", "tekstu...", "normalne".
  void PickBackground(int row);
  void PickText(int row);
  void SetNormal(int row);

 protected:
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  void PaintRow(int row);

  std::string path_;
  std::vector<MarkingEntry> entries_;
  std::vector<QLineEdit*> edits_;
};

// "Wybierz oznaczenie": the marking of one row.
class ChoiceDlg : public BaseDlg {
  Q_OBJECT
 public:
  static constexpr unsigned kTemplateId = 16387;

  ChoiceDlg(const MarkingPalette& palette, int marking, QWidget* parent = nullptr);
  int GetMarking() const { return marking_; }
  PaletteCombo* Combo() const { return combo_; }

 protected:
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  const MarkingPalette& palette_;
  int marking_;
  PaletteCombo* combo_;
};

// The colour dialog started on the colour; true with the new colour on OK.
bool PickColor(COLORREF& color);
// The two dialogs behind the browser's marking seams (SetMarkingSetEditor,
// SetMarkingChooser), which InstallBaseUi fills; list code calls the seams'
// EditMarkings and ChooseMarking.
// Edits a palette of a file: true after OK, the palette then holds what was
// written.
bool EditMarkingPalette(MarkingPalette& palette);
// Picks the marking of a row: true only when a different marking was
// confirmed, which is written back.
bool PickRowMarking(const MarkingPalette& palette, int& marking);
