/*
 * Edits the colour markings of a palette and lets the user pick one of them for a row. PaletteDlg
 * works on its own copy of the entries, repaints a row after each colour change and writes the
 * file in OnOK; EditMarkingPalette hands the entries back to the palette after that. ChoiceDlg
 * shows the palette in a combo box, and PickRowMarking reports whether the choice differs from the
 * old one.
 */
#include "baseui/ui/dialogs/palettedlg.h"

#include <QColorDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "base/msgbox/msgbox.h"
#include "baseui/ui/controls/palettecombo.h"
#include "baseui/ui/controls/pushbtn.h"
#include "baseui/ui/dialogs/ctrlid.h"
#include "baseui/ui/dialogs/modalrun.h"
#include "baseui/ui/display/scheme.h"

bool PickColor(COLORREF& color) {
  QColorDialog dlg(ToQColor(color));
  dlg.setOption(QColorDialog::DontUseNativeDialog);
  dlg.setWindowTitle(QStringLiteral("Kolor"));
  if (RunModalDialog(dlg) != QDialog::Accepted) return false;
  // The current colour stands in when the dialog holds no valid selected one. On cancel the
  // caller's colour is left as it was.
  color = ToColorRef(dlg.selectedColor().isValid() ? dlg.selectedColor() : dlg.currentColor());
  return true;
}

PaletteDlg::PaletteDlg(const std::string& path, std::vector<MarkingEntry> entries, QWidget* parent)
    : BaseDlg(kTemplateId, 1, parent), path_(path), entries_(std::move(entries)) {
  fitToScreen_ = true;
  setWindowTitle(QStringLiteral("Oznaczenia barwne"));
  // Brings the list to exactly kRows entries, adding default ones or cutting the surplus, so that
  // a row number is a valid index in the handlers below.
  entries_.resize(kRows);
  auto* grid = new QGridLayout(Body());
  grid->addWidget(new QLabel(QStringLiteral("Opis"), Body()), 0, 1);
  grid->addWidget(new QLabel(QStringLiteral("Ustaw kolory"), Body()), 0, 2, 1, 3);
  for (int i = 0; i < kRows; ++i) {
    grid->addWidget(new QLabel(QStringLiteral("&%1").arg(i + 1), Body()), i + 1, 0);
    auto* edit = new QLineEdit(Body());
    edit->setMaxLength(static_cast<int>(MarkingEntry::kMaxDescription));
    edit->setMinimumWidth(DialogUnits::Of(font()).X(120));
    SetCtrlId(edit, 1440 + i);
    edits_.push_back(edit);
    grid->addWidget(edit, i + 1, 1);
    // One table drives the three buttons of a row. The base ids lie 20 apart, so the ids stay
    // distinct for up to 20 rows: in row 2 they are 1462, 1482 and 1502.
    struct {
      const char* text;
      int id;
      void (PaletteDlg::*action)(int);
    } const buttons[] = {{"tła...", 1460, &PaletteDlg::PickBackground},
                         {"tekstu...", 1480, &PaletteDlg::PickText},
                         {"normalne", 1500, &PaletteDlg::SetNormal}};
    int column = 2;
    for (const auto& b : buttons) {
      auto* button = new PushBtn(QString::fromUtf8(b.text), Body());
      SetCtrlId(button, b.id + i);
      // Row and action are captured by value, because the table and the loop variables are gone
      // when a click comes.
      connect(button, &QPushButton::clicked, this,
              [this, i, action = b.action] { (this->*action)(i); });
      grid->addWidget(button, i + 1, column++);
    }
  }
}

bool PaletteDlg::OnInitDialog() {
  const bool result = BaseDlg::OnInitDialog();
  for (int i = 0; i < kRows; ++i) {
    edits_[static_cast<std::size_t>(i)]->setText(
        QString::fromStdString(entries_[static_cast<std::size_t>(i)].description));
    PaintRow(i);
  }
  return result;
}

void PaletteDlg::PaintRow(int row) {
  const MarkingColors c = entries_[static_cast<std::size_t>(row)].GetColors();
  QLineEdit* edit = edits_[static_cast<std::size_t>(row)];
  QPalette p = edit->palette();
  // Both groups are set so that the sample colours stay the same when the window is not active.
  for (auto group : {QPalette::Active, QPalette::Inactive}) {
    p.setColor(group, QPalette::Base, ToQColor(c.background));
    p.setColor(group, QPalette::Text, ToQColor(c.text));
  }
  edit->setPalette(p);
  edit->update();
}

void PaletteDlg::PickBackground(int row) {
  MarkingEntry& e = entries_[static_cast<std::size_t>(row)];
  const MarkingColors now = e.GetColors();
  COLORREF color = now.background;
  if (!PickColor(color)) return;
  // SetColors takes the pair, so the text colour in force is passed along with the new background;
  // PickText does the reverse.
  e.SetColors(color, now.text);
  PaintRow(row);
}

void PaletteDlg::PickText(int row) {
  MarkingEntry& e = entries_[static_cast<std::size_t>(row)];
  const MarkingColors now = e.GetColors();
  COLORREF color = now.text;
  if (!PickColor(color)) return;
  e.SetColors(now.background, color);
  PaintRow(row);
}

void PaletteDlg::SetNormal(int row) {
  // The flag alone is cleared, and PaintRow then shows what GetColors gives for an entry without
  // its own colours.
  entries_[static_cast<std::size_t>(row)].hasColors = false;
  PaintRow(row);
}

// Copies the descriptions of all rows before the check, as the colours are already in entries_. An
// empty row that the check rejects, or a failed write, leaves the dialog open with the edits kept.
void PaletteDlg::OnOK() {
  for (int i = 0; i < kRows; ++i)
    entries_[static_cast<std::size_t>(i)].description =
        edits_[static_cast<std::size_t>(i)]->text().toStdString();
  int count = 0;
  // The result is the row to complete, or negative when the rows pass; count receives the number
  // of entries to write.
  const int empty = CheckPaletteRows(entries_, count);
  if (empty >= 0) {
    MsgBox("Pozycja nie może być pusta");
    edits_[static_cast<std::size_t>(empty)]->setFocus();
    return;
  }
  if (!WritePaletteFile(path_, entries_, count)) {
    MsgBox("Nie udało się zapisać oznaczeń barwnych");
    return;
  }
  // The list is shortened after the write has succeeded: while the dialog stays open the row
  // handlers still need kRows entries. A count of 3 keeps entries 0 to 2.
  entries_.resize(static_cast<std::size_t>(count));
  EndDialog(IDOK);
}

ChoiceDlg::ChoiceDlg(const MarkingPalette& palette, int marking, QWidget* parent)
    : BaseDlg(kTemplateId, 2, parent), palette_(palette), marking_(marking) {
  fitToScreen_ = true;
  setWindowTitle(QStringLiteral("Wybierz oznaczenie"));
  auto* box = new QVBoxLayout(Body());
  combo_ = new PaletteCombo(Body());
  SetCtrlId(combo_, 1519);
  combo_->setMinimumWidth(DialogUnits::Of(font()).X(140));
  box->addWidget(combo_);
}

bool ChoiceDlg::OnInitDialog() {
  const bool result = BaseDlg::OnInitDialog();
  combo_->Fill(palette_);
  // Valid markings run from 0 to GetCount() inclusive, one more than there are entries. With 3
  // entries, 3 is still selected, while 4 or a negative marking falls back to 0. The combo must be
  // filled first, as an index into an empty one selects nothing.
  combo_->setCurrentIndex(marking_ >= 0 && marking_ <= palette_.GetCount() ? marking_ : 0);
  return result;
}

void ChoiceDlg::OnOK() {
  // A combo without a selection reports -1, which becomes marking 0.
  marking_ = std::max(0, combo_->currentIndex());
  EndDialog(IDOK);
}

bool EditMarkingPalette(MarkingPalette& palette) {
  if (!palette.CanEdit()) return false;
  PaletteDlg dlg(palette.GetPath(), palette.GetEntries());
  if (dlg.DoModal() != IDOK) return false;
  // The file has been written by the time DoModal gives IDOK, so the palette in memory changes
  // after a successful save and not otherwise.
  palette.SetEntries(dlg.Entries());
  return true;
}

bool PickRowMarking(const MarkingPalette& palette, int& marking) {
  ChoiceDlg dlg(palette, marking);
  // Choosing the same marking again counts as no change, so the caller gets true just when marking
  // has a new value.
  if (dlg.DoModal() != IDOK || dlg.GetMarking() == marking) return false;
  marking = dlg.GetMarking();
  return true;
}
