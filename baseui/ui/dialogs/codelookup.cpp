/*
 * Runs two modal dialogs that pick one code or several codes from a dictionary. DoModal reads the
 * dictionary into entries_ before the dialog starts, OnInitDialog turns the entries into rows and
 * marks the current choice, and OnOK copies the selection into members. ChooseCode and ChooseCodes
 * wrap this and write to the caller's variables only after IDOK.
 */
#include "baseui/ui/dialogs/codelookup.h"

#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "base/msgbox/msgbox.h"
#include "baseui/ui/controls/codelistbox.h"
#include "baseui/ui/dialogs/ctrlid.h"

namespace {

// Reads the dictionary, telling the user when it cannot.
bool ReadCodeDictionary(const std::string& name, std::vector<DictEntry>& entries) {
  const std::string path = DictionaryPath(name);
  DictFileResult file = ReadDictionaryFile(path);
  // On an error the caller's entries stay as they were.
  if (file.error) {
    MsgBox("Nie można odczytać pliku\n" + path, MB_OK);
    return false;
  }
  entries = std::move(file.entries);
  return true;
}

CCodeListBox* MakeCodeList(QWidget* body, int codeWidth) {
  auto* box = new QVBoxLayout(body);
  box->setContentsMargins(0, 0, 0, 0);
  auto* list = new CCodeListBox(codeWidth, body);
  SetCtrlId(list, 2129);
  // The minimum size is in dialog units of the body's font, so it grows with the font.
  const DialogUnits du = DialogUnits::Of(body->font());
  list->setMinimumSize(du.X(260), du.Y(180));
  box->addWidget(list);
  return list;
}

}  // namespace

CodeLookup::CodeLookup(const std::string& name, int codeWidth, const std::string& current,
                       bool withNone, QWidget* parent)
    : BaseDlg(kTemplateId, 3, parent), name_(name), current_(current), withNone_(withNone) {
  fitToScreen_ = true;
  setWindowTitle(QStringLiteral("Wybierz kod"));
  list_ = MakeCodeList(Body(), codeWidth);
  connect(list_, &QListWidget::itemDoubleClicked, this, [this] { OnOK(); });
}

CodeLookup::~CodeLookup() = default;

int CodeLookup::DoModal() {
  // A failed read returns IDCANCEL, so callers handle it like a cancelled dialog.
  if (!ReadCodeDictionary(name_, entries_)) return IDCANCEL;
  return BaseDlg::DoModal();
}

bool CodeLookup::OnInitDialog() {
  BaseDlg::OnInitDialog();
  QListWidgetItem* preselected = nullptr;
  if (withNone_) {
    QListWidgetItem* none = list_->AddRow("", "brak oznaczenia");
    if (current_.empty()) preselected = none;
  }
  for (const DictEntry& e : entries_) {
    QListWidgetItem* row = list_->AddRow(e.code, e.text);
    // The first match wins when a code occurs twice, and the row for no code keeps its
    // preselection.
    if (!preselected && e.code == current_) preselected = row;
  }
  if (list_->count() > 0) list_->setCurrentItem(preselected ? preselected : list_->item(0));
  list_->setFocus();
  // Once the list has its size, the chosen row stands in its middle.
  QTimer::singleShot(0, list_, [list = list_] {
    if (list->currentItem())
      list->scrollToItem(list->currentItem(), QAbstractItemView::PositionAtCenter);
  });
  return false;
}

void CodeLookup::OnOK() {
  QListWidgetItem* row = list_->currentItem();
  // Without a selected row OK does nothing and the dialog stays open.
  if (!row || !row->isSelected()) return;
  code_ = CCodeListBox::RowCode(row);
  text_ = CCodeListBox::RowText(row);
  EndDialog(IDOK);
}

CodesSel::CodesSel(const std::string& name, int codeWidth, const std::vector<std::string>& codes,
                   QWidget* parent)
    : BaseDlg(kTemplateId, 3, parent), name_(name), codes_(codes) {
  fitToScreen_ = true;
  setWindowTitle(QStringLiteral("Zaznacz dowolną ilość kodów"));
  list_ = MakeCodeList(Body(), codeWidth);
  // In this mode a click toggles a row and leaves the others selected, without a modifier key.
  list_->setSelectionMode(QAbstractItemView::MultiSelection);
}

CodesSel::~CodesSel() = default;

int CodesSel::DoModal() {
  if (!ReadCodeDictionary(name_, entries_)) return IDCANCEL;
  return BaseDlg::DoModal();
}

bool CodesSel::OnInitDialog() {
  const bool result = BaseDlg::OnInitDialog();
  for (const DictEntry& e : entries_) {
    QListWidgetItem* row = list_->AddRow(e.code, e.text);
    // A given code that is not in the dictionary gets no row, so it is missing from the result
    // after OK.
    if (std::find(codes_.begin(), codes_.end(), e.code) != codes_.end()) row->setSelected(true);
  }
  return result;
}

void CodesSel::OnOK() {
  // The result is rebuilt in row order, whatever order the codes were given or clicked in.
  codes_.clear();
  for (int i = 0; i < list_->count(); ++i)
    if (list_->item(i)->isSelected()) codes_.push_back(CCodeListBox::RowCode(list_->item(i)));
  EndDialog(IDOK);
}

bool ChooseCode(const std::string& name, int codeWidth, std::string& code, std::string* text,
                bool withNone) {
  // The dialog keeps its own copy of the code, so the caller's string can be overwritten
  // afterwards.
  CodeLookup dlg(name, codeWidth, code, withNone);
  if (dlg.DoModal() != IDOK) return false;
  code = dlg.ChosenCode();
  if (text) *text = dlg.ChosenText();
  return true;
}

bool ChooseCodes(const std::string& name, int codeWidth, std::vector<std::string>& codes) {
  CodesSel dlg(name, codeWidth, codes);
  if (dlg.DoModal() != IDOK) return false;
  codes = dlg.Codes();
  return true;
}
