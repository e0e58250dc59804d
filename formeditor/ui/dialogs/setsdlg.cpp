#include "formeditor/ui/dialogs/setsdlg.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <filesystem>

#include "base/files/formsets.h"
#include "base/msgbox/msgbox.h"
#include "baseui/ui/helpers/qtext.h"
#include "baseui/ui/controls/pushbtn.h"
#include "baseui/ui/dialogs/ctrlid.h"
#include "docgen/forms/formsset.h"
#include "formeditor/sets/formsfolder.h"
#include "formeditor/ui/dialogs/namedialogs.h"

namespace dravel {

namespace {

std::string AutomaticName(int number) { return "Zestaw nr " + std::to_string(number); }

}  // namespace

Sets::Sets(std::string formsFolder, int& current, std::string& name, QWidget* parent)
    : EditorDlg(144, QStringLiteral("Wybierz zestaw"), parent),
      formsFolder_(std::move(formsFolder)),
      current_(current),
      name_(name) {
  auto* row = new QHBoxLayout(Body());
  list_ = new QListWidget(Body());
  list_->setSortingEnabled(true);
  list_->setMinimumWidth(260);
  SetCtrlId(list_, 1000);
  row->addWidget(list_);
  auto* buttons = new QVBoxLayout;
  AddOkCancel(buttons, QStringLiteral("Wybierz"));
  auto* add = new PushBtn(QStringLiteral("&Nowy..."), Body());
  describe_ = new PushBtn(QStringLiteral("Zmień &opis..."), Body());
  remove_ = new PushBtn(QStringLiteral("&Usuń"), Body());
  SetCtrlId(add, 1001);
  SetCtrlId(describe_, 1002);
  SetCtrlId(remove_, 1003);
  for (QPushButton* b : {static_cast<QPushButton*>(add), describe_, remove_}) buttons->addWidget(b);
  buttons->addStretch(1);
  row->addLayout(buttons);
  connect(add, &QPushButton::clicked, this, [this] { NewSet(); });
  connect(describe_, &QPushButton::clicked, this, [this] { ChangeDescription(); });
  connect(remove_, &QPushButton::clicked, this, [this] { RemoveSet(); });
  connect(list_, &QListWidget::currentRowChanged, this, [this] { UpdateButtons(); });
  connect(list_, &QListWidget::itemDoubleClicked, this, [this] { OnCommand(IDOK); });
}

void Sets::AddEntry(const QString& text, int number, bool select) {
  auto* item = new QListWidgetItem(text);
  item->setData(Qt::UserRole, number);
  list_->addItem(item);
  if (select) list_->setCurrentItem(item);
}

bool Sets::OnInitDialog() {
  EditorDlg::OnInitDialog();
  for (const FormSet& set : ListFormSets(formsFolder_)) AddEntry(Q(set.name), set.number, set.number == current_);
  UpdateButtons();
  list_->setFocus();
  return false;
}

void Sets::UpdateButtons() {
  const QListWidgetItem* item = list_->currentItem();
  const bool numbered = item && item->data(Qt::UserRole).toInt() != 0;
  describe_->setEnabled(numbered);
  remove_->setEnabled(numbered);
}

std::vector<std::string> Sets::Entries() const {
  std::vector<std::string> entries;
  for (int i = 0; i < list_->count(); ++i) entries.push_back(list_->item(i)->text().toStdString());
  return entries;
}

bool Sets::DescriptionPasses(const std::string& text) {
  int match = -1;
  const std::string why = CheckSetDescription(text, Entries(), match);
  if (why.empty()) return true;
  if (match >= 0) list_->setCurrentRow(match);
  MsgBox(why);
  return false;
}

void Sets::NewSet() {
  FormsInf dlg(this);
  if (dlg.DoModal() != IDOK || !DescriptionPasses(dlg.text)) return;
  const int number = NextSetNumber(formsFolder_);
  const std::string folder = SetFolderPath(formsFolder_, number);
  std::error_code ec;
  if (!std::filesystem::create_directory(folder, ec)) {
    MsgBox("Nie udało się utworzyć podkatalogu zestawu");
    return;
  }
  std::string name = dlg.text;
  if (!name.empty() && !WriteSetName(folder, name)) name.clear();
  AddEntry(Q(name.empty() ? AutomaticName(number) : name), number, true);
  UpdateButtons();
  list_->setFocus();
}

void Sets::ChangeDescription() {
  QListWidgetItem* item = list_->currentItem();
  if (!item) return;
  const int number = item->data(Qt::UserRole).toInt();
  if (number == 0) return;
  FormsInf dlg(this);
  dlg.text = item->text().toStdString();
  if (dlg.DoModal() != IDOK || dlg.text == item->text().toStdString() || !DescriptionPasses(dlg.text)) return;
  const std::string folder = SetFolderPath(formsFolder_, number);
  if (dlg.text.empty()) {
    std::error_code ec;
    std::filesystem::remove(std::filesystem::path(folder) / "forms.inf", ec);
    if (ec) {
      MsgBox("Błąd zapisu do pliku:\n" + (std::filesystem::path(folder) / "forms.inf").string());
      return;
    }
  } else if (!WriteSetName(folder, dlg.text)) {
    return;
  }
  const std::string name = dlg.text.empty() ? AutomaticName(number) : dlg.text;
  if (number == current_) name_ = name;
  delete list_->takeItem(list_->row(item));
  AddEntry(Q(name), number, true);
  list_->setFocus();
}

void Sets::RemoveSet() {
  QListWidgetItem* item = list_->currentItem();
  if (!item) return;
  const int number = item->data(Qt::UserRole).toInt();
  if (number == 0) return;
  if (MsgBox("Usunięty zostanie podkatalog zestawu i wszystkie znajdujące się w nim formularze",
             MB_OKCANCEL | MB_DEFBUTTON2 | MB_ICONERROR) != IDOK)
    return;
  if (!RemoveFolderTree(formsFolder_, SetFolderPath(formsFolder_, number))) return;
  list_->setFocus();
  delete list_->takeItem(list_->row(item));
  for (int i = 0; i < list_->count(); ++i) {
    if (list_->item(i)->data(Qt::UserRole).toInt() == 0) list_->setCurrentRow(i);
  }
  UpdateButtons();
  // The library's stored choice must not name a set that is gone: a later
  // set given the same number would be printed from unasked.
  if (GetFormsSet() == number) SetFormsSet(0);
  if (number == current_) {
    current_ = 0;
    name_ = kBuiltInFormSetName;
  }
}

void Sets::OnOK() {
  if (const QListWidgetItem* item = list_->currentItem()) {
    name_ = item->text().toStdString();
    current_ = item->data(Qt::UserRole).toInt();
    SetFormsSet(current_);
  }
  EditorDlg::OnOK();
}

bool ChooseFormsSet(const std::string& formsFolder, std::string& name, int& number, QWidget* parent) {
  Sets dlg(formsFolder, number, name, parent);
  return dlg.DoModal() == IDOK;
}

}  // namespace dravel
