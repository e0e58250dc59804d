/*
 * Maintains named sets of accounts and lets the user pick a set for a firm, or an account from the
 * firm's set. FindAccountForFirm and GetFirmAccountSetStatus look up the firm's set before any
 * dialog opens. In CPlanKDlg control runs from FillSets through FillAccounts to UpdateButtons, and
 * a successful save or delete leads back into a refill, so the widgets show what the store
 * returns. A set id of 0 means "no set" throughout. Account rows match accountList_ index for
 * index, and the edit and delete commands depend on that.
 */
#include "firms/ui/plankdlg.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSpinBox>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "base/msgbox/msgbox.h"
#include "baseui/ui/controls/basecombo.h"
#include "baseui/ui/controls/pushbtn.h"
#include "firms/firmservices.h"
#include "firms/ui/uikit.h"
#include "shell/users/rights.h"

namespace {

// The name of a set, typed.
class SetNameDlg : public BaseDlg {
 public:
  explicit SetNameDlg(QWidget* parent) : BaseDlg(217, 1, parent) {
    setWindowTitle(QStringLiteral("Zestaw kont"));
  }
  std::string name;

 protected:
  void CreateControls() override {
    FormRows rows(Body());
    edit_ = rows.Edit(QStringLiteral("&Nazwa zestawu:"), 40, 40);
  }
  bool OnInitDialog() override {
    const bool r = BaseDlg::OnInitDialog();
    // DoDataExchange(false) loads nothing in this dialog, so the name preset by the caller, as in
    // RenameSet, is put into the field here, once the base call is done.
    SetEditText(edit_, name);
    return r;
  }
  bool DoDataExchange(bool save) override {
    if (!save) return true;
    // name is overwritten even when an empty text is then refused, so it may be read only after
    // IDOK, as both callers do.
    name = EditText(edit_);
    if (name.empty()) return RefuseField(edit_, "Podaj nazwę zestawu kont.");
    return true;
  }

 private:
  QLineEdit* edit_ = nullptr;
};

// The accounts of a set to pick one from.
class AccountPickDlg : public BaseDlg {
 public:
  AccountPickDlg(std::vector<AcctEntry> accounts, const std::string& start, QWidget* parent)
      : BaseDlg(218, 2, parent), accounts_(std::move(accounts)), start_(start) {
    setWindowTitle(QStringLiteral("Wybierz konto"));
  }
  AcctEntry chosen;

 protected:
  void CreateControls() override {
    auto* layout = new QVBoxLayout(Body());
    list_ = new QTreeWidget(Body());
    list_->setRootIsDecorated(false);
    list_->setHeaderLabels({QStringLiteral("Numer"), QStringLiteral("Nazwa"),
                            QStringLiteral("Rodzaj"), QStringLiteral("Komentarz")});
    list_->header()->setSectionResizeMode(1, QHeaderView::Stretch);
    list_->setMinimumSize(520, 260);
    layout->addWidget(list_);
    QTreeWidgetItem* first = nullptr;
    for (const AcctEntry& a : accounts_) {
      auto* item = new QTreeWidgetItem(
          list_, {Q(a.number), Q(a.name), Q(AcctKindText(a.kind)), Q(a.comment)});
      // Preselects the first account, in list order, whose number is not below start_, compared as
      // text. With start "402" and accounts "401", "403", "410" it is "403". An empty start, or
      // one above every number, falls back to the first row below.
      if (!first && !start_.empty() && a.number >= start_) first = item;
    }
    if (!first && list_->topLevelItemCount() > 0) first = list_->topLevelItem(0);
    if (first) list_->setCurrentItem(first);
    connect(list_, &QTreeWidget::itemDoubleClicked, this, [this] { OnCommand(IDOK); });
  }
  // The row number indexes accounts_ directly, which holds because the rows are added in that
  // order and the tree is not sorted. Without a current row the dialog stays open, so IDOK implies
  // that chosen is filled.
  void OnOK() override {
    const int row = list_->indexOfTopLevelItem(list_->currentItem());
    if (row < 0) return;
    chosen = accounts_[static_cast<std::size_t>(row)];
    BaseDlg::OnOK();
  }

 private:
  std::vector<AcctEntry> accounts_;
  std::string start_;
  QTreeWidget* list_ = nullptr;
};

// Passing list to the constructor appends the item and makes the list its owner. The id kept under
// Qt::UserRole is what SelectSet and CurrentSet go by, so sets with equal names stay distinct.
QListWidgetItem* SetItem(QListWidget* list, const AccountSet& set) {
  auto* item = new QListWidgetItem(Q(set.name), list);
  item->setData(Qt::UserRole, set.id);
  return item;
}

}  // namespace

// Mode 0 is for choosing a set; in any other mode the dialog only maintains sets and accounts, and
// OnOK does nothing. setId is the set to select at the start.
CPlanKDlg::CPlanKDlg(int mode, std::int32_t setId, QWidget* parent)
    : BaseDlg(kTemplateId, mode == 0 ? 2 : 0, parent), mode_(mode), start_(setId) {
  setWindowTitle(QStringLiteral("Zestawy kont"));
}

void CPlanKDlg::CreateControls() {
  auto* outer = new QHBoxLayout(Body());
  auto* left = new QVBoxLayout;
  left->addWidget(new QLabel(QStringLiteral("Zestawy:"), Body()));
  sets_ = new QListWidget(Body());
  sets_->setMinimumWidth(QFontMetrics(font()).averageCharWidth() * 30);
  left->addWidget(sets_, 1);
  auto* newSet = new PushBtn(QStringLiteral("Nowy &zestaw..."), Body());
  renameSet_ = new PushBtn(QStringLiteral("Zmień &nazwę..."), Body());
  deleteSet_ = new PushBtn(QStringLiteral("Usuń z&estaw"), Body());
  for (PushBtn* b : {newSet, renameSet_, deleteSet_}) left->addWidget(b);
  outer->addLayout(left);
  auto* right = new QVBoxLayout;
  right->addWidget(new QLabel(QStringLiteral("Konta zestawu:"), Body()));
  accounts_ = new QTreeWidget(Body());
  accounts_->setRootIsDecorated(false);
  accounts_->setHeaderLabels({QStringLiteral("Numer"), QStringLiteral("Nazwa"),
                              QStringLiteral("Rodzaj"), QStringLiteral("Komentarz"),
                              QStringLiteral("VAT")});
  accounts_->header()->setSectionResizeMode(1, QHeaderView::Stretch);
  accounts_->setMinimumSize(520, 300);
  right->addWidget(accounts_, 1);
  auto* buttons = new QHBoxLayout;
  newAccount_ = new PushBtn(QStringLiteral("Nowe &konto..."), Body());
  editAccount_ = new PushBtn(QStringLiteral("E&dytuj..."), Body());
  deleteAccount_ = new PushBtn(QStringLiteral("&Usuń"), Body());
  for (PushBtn* b : {newAccount_, editAccount_, deleteAccount_}) buttons->addWidget(b);
  buttons->addStretch(1);
  right->addLayout(buttons);
  outer->addLayout(right, 1);
  connect(newSet, &QPushButton::clicked, this, &CPlanKDlg::NewSet);
  connect(renameSet_, &QPushButton::clicked, this, &CPlanKDlg::RenameSet);
  connect(deleteSet_, &QPushButton::clicked, this, &CPlanKDlg::DeleteSet);
  connect(newAccount_, &QPushButton::clicked, this, &CPlanKDlg::NewAccount);
  connect(editAccount_, &QPushButton::clicked, this, &CPlanKDlg::EditAccount);
  connect(deleteAccount_, &QPushButton::clicked, this, &CPlanKDlg::DeleteCurrentAccount);
  connect(sets_, &QListWidget::currentRowChanged, this, [this] {
    FillAccounts();
    UpdateButtons();
  });
  connect(accounts_, &QTreeWidget::currentItemChanged, this, [this] { UpdateButtons(); });
  connect(accounts_, &QTreeWidget::itemDoubleClicked, this, [this] { EditAccount(); });
  // Double-clicking a set confirms it only when there is something to choose; in the account tree
  // a double click opens the editor in either mode.
  if (mode_ == 0)
    connect(sets_, &QListWidget::itemDoubleClicked, this, [this] { OnCommand(IDOK); });
}

bool CPlanKDlg::OnInitDialog() {
  const bool result = BaseDlg::OnInitDialog();
  FillSets(start_);
  return result;
}

// Reloads the sets and selects the wanted one, or the first when the id is not found; callers pass
// -1 when they have no preference. The explicit calls at the end cover the case where the current
// row does not change, as with an empty list, and no signal refills the accounts.
void CPlanKDlg::FillSets(std::int32_t select) {
  ListAccountSets(setList_);
  sets_->clear();
  for (const AccountSet& s : setList_) SetItem(sets_, s);
  if (!SelectSet(select) && sets_->count() > 0) sets_->setCurrentRow(0);
  FillAccounts();
  UpdateButtons();
}

bool CPlanKDlg::SelectSet(std::int32_t setId) {
  for (int i = 0; i < sets_->count(); ++i) {
    if (sets_->item(i)->data(Qt::UserRole).toInt() == setId) {
      sets_->setCurrentRow(i);
      return true;
    }
  }
  return false;
}

// Returns 0 when nothing is selected, which the callers test before they act.
std::int32_t CPlanKDlg::CurrentSet() const {
  QListWidgetItem* item = sets_->currentItem();
  return item ? item->data(Qt::UserRole).toInt() : 0;
}

// The tree and accountList_ are both emptied before the early return, so that without a set no
// rows or entries of the previous one remain. Both are then filled in the same order.
void CPlanKDlg::FillAccounts() {
  accounts_->clear();
  accountList_.clear();
  const std::int32_t set = CurrentSet();
  if (set == 0) return;
  ListAccounts(set, accountList_);
  for (const AcctEntry& a : accountList_)
    new QTreeWidgetItem(accounts_, {Q(a.number), Q(a.name), Q(AcctKindText(a.kind)), Q(a.comment),
                                    QString::number(a.taxId)});
  if (accounts_->topLevelItemCount() > 0) accounts_->setCurrentItem(accounts_->topLevelItem(0));
}

void CPlanKDlg::UpdateButtons() {
  const bool set = CurrentSet() != 0;
  const bool account = accounts_->currentItem() != nullptr;
  renameSet_->setEnabled(set);
  deleteSet_->setEnabled(set);
  newAccount_->setEnabled(set);
  editAccount_->setEnabled(account);
  deleteAccount_->setEnabled(account);
}

void CPlanKDlg::NewSet() {
  SetNameDlg dlg(this);
  if (dlg.DoModal() != IDOK) return;
  AccountSet set;
  set.name = dlg.name;
  // The id is read after the save, so that the refill can select the set just stored. If the save
  // fails, the list stays as it is.
  if (SaveAccountSet(set)) FillSets(set.id);
}

void CPlanKDlg::RenameSet() {
  const std::int32_t id = CurrentSet();
  if (!id) return;
  SetNameDlg dlg(this);
  dlg.name = S(sets_->currentItem()->text());
  if (dlg.DoModal() != IDOK) return;
  // Keeping the id makes this a change of the existing set, and the same id restores the selection
  // after the refill.
  AccountSet set{id, dlg.name};
  if (SaveAccountSet(set)) FillSets(id);
}

void CPlanKDlg::DeleteSet() {
  const std::int32_t id = CurrentSet();
  if (!id) return;
  // MB_DEFBUTTON2 makes "No" the default, so a stray Enter does not delete the set together with
  // its accounts.
  if (MsgBox("Czy usunąć zestaw kont " + S(sets_->currentItem()->text()) + " razem z jego kontami?",
             MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES)
    return;
  if (DeleteAccountSet(id)) FillSets(-1);
}

void CPlanKDlg::NewAccount() {
  const std::int32_t set = CurrentSet();
  if (!set) return;
  AccountDlg dlg(this);
  dlg.account.setId = set;
  dlg.account.kind = acctkind::kPurchase;
  if (dlg.DoModal() != IDOK) return;
  // The empty second argument says there is no earlier number; EditAccount passes one.
  if (SaveAccount(dlg.account, {})) FillAccounts();
}

void CPlanKDlg::EditAccount() {
  const int row = accounts_->indexOfTopLevelItem(accounts_->currentItem());
  if (row < 0) return;
  AccountDlg dlg(this);
  dlg.account = accountList_[static_cast<std::size_t>(row)];
  // The number is copied before the dialog runs because the user may change it there, and
  // SaveAccount needs the old one to tell which account is meant.
  const std::string old = dlg.account.number;
  if (dlg.DoModal() != IDOK) return;
  if (SaveAccount(dlg.account, old)) FillAccounts();
}

void CPlanKDlg::DeleteCurrentAccount() {
  const int row = accounts_->indexOfTopLevelItem(accounts_->currentItem());
  if (row < 0) return;
  // This is a reference into accountList_, which FillAccounts clears, so it must not be used after
  // the refill.
  const AcctEntry& a = accountList_[static_cast<std::size_t>(row)];
  if (MsgBox("Czy usunąć konto " + a.number + "?", MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) !=
      IDYES)
    return;
  if (DeleteAccount(a.setId, a.number)) FillAccounts();
}

// Outside mode 0 this returns without closing, so Enter or IDOK has no effect there. In mode 0 the
// dialog stays open until a set is selected, hence IDOK comes with a nonzero chosen_.
void CPlanKDlg::OnOK() {
  if (mode_ != 0) return;
  chosen_ = CurrentSet();
  if (!chosen_) return;
  BaseDlg::OnOK();
}

AccountDlg::AccountDlg(QWidget* parent) : BaseDlg(kTemplateId, 1, parent) {
  setWindowTitle(QStringLiteral("Konto"));
}

// The dialog keeps no pointers to its editors: DoDataExchange finds them by the object names set
// here. The names must match in both places, or findChild returns null and the exchange
// dereferences it.
void AccountDlg::CreateControls() {
  FormRows rows(Body());
  auto* number = rows.Edit(QStringLiteral("&Numer:"), 10, 12);
  number->setObjectName(QStringLiteral("number"));
  auto* name = rows.Edit(QStringLiteral("N&azwa:"), 35, 36);
  name->setObjectName(QStringLiteral("name"));
  auto* kind = new DropList(Body());
  kind->setObjectName(QStringLiteral("kind"));
  // The loop is inclusive and relies on the kind codes running without gaps from kSale to
  // kResearchCost.
  for (int k = acctkind::kSale; k <= acctkind::kResearchCost; ++k)
    kind->addItem(Q(AcctKindText(k)), k);
  rows.Add(QStringLiteral("&Rodzaj:"), kind);
  auto* comment = rows.Edit(QStringLiteral("&Komentarz:"), 15, 16);
  comment->setObjectName(QStringLiteral("comment"));
  auto* tax = new QSpinBox(Body());
  tax->setObjectName(QStringLiteral("tax"));
  // The limits match the one-byte taxId, so the cast on saving loses nothing.
  tax->setRange(0, 255);
  rows.Add(QStringLiteral("Kod stawki &VAT:"), tax);
}

bool AccountDlg::OnInitDialog() {
  const bool r = BaseDlg::OnInitDialog();
  DoDataExchange(false);
  return r;
}

bool AccountDlg::DoDataExchange(bool save) {
  auto* number = findChild<QLineEdit*>(QStringLiteral("number"));
  auto* name = findChild<QLineEdit*>(QStringLiteral("name"));
  auto* kind = findChild<DropList*>(QStringLiteral("kind"));
  auto* comment = findChild<QLineEdit*>(QStringLiteral("comment"));
  auto* tax = findChild<QSpinBox*>(QStringLiteral("tax"));
  if (!save) {
    SetEditText(number, account.number);
    SetEditText(name, account.name);
    kind->setCurrentIndex(kind->findData(account.kind));
    SetEditText(comment, account.comment);
    tax->setValue(account.taxId);
    return true;
  }
  const std::string n = EditText(number);
  // The number is checked before anything is assigned, so a refused exchange leaves account
  // unchanged.
  if (n.empty()) return RefuseField(number, "Podaj numer konta.");
  account.number = n;
  account.name = EditText(name);
  account.kind = static_cast<std::int16_t>(kind->currentData().toInt());
  account.comment = EditText(comment);
  account.taxId = static_cast<std::uint8_t>(tax->value());
  return true;
}

// Works in two ways. With a number pointer the user picks an account, and true means that *number,
// and *chosen if given, were written. With a null number it only opens the set for maintenance and
// returns false in every case, so false does not mean an error there.
bool FindAccountForFirm(std::int32_t firmId, std::string* number, int group, QWidget* parent,
                        AcctEntry* chosen) {
  const std::int32_t set = GetFirmAccountSetId(firmId);
  if (set == 0) {
    MsgBox("Firma nie ma przypisanego zestawu kont.", MB_OK | MB_ICONINFORMATION);
    return false;
  }
  if (!number) {
    if (!RightAllowed(1, 4, 0)) return false;
    CPlanKDlg dlg(1, set, parent);
    dlg.DoModal();
    return false;
  }
  std::vector<AcctEntry> accounts;
  if (!ListAccounts(set, accounts, group)) return false;
  // The current *number serves as the starting point of the selection and is replaced only after
  // IDOK.
  AccountPickDlg dlg(std::move(accounts), *number, parent);
  if (dlg.DoModal() != IDOK) return false;
  *number = dlg.chosen.number;
  if (chosen) *chosen = dlg.chosen;
  return true;
}

bool GetFirmAccountSetStatus(std::int32_t firmId, QWidget* parent) {
  const std::int32_t current = GetFirmAccountSetId(firmId);
  // Without a parent no dialog is opened, and the call is a plain query whether the firm has a
  // set.
  if (!parent) return current != 0;
  // A firm without a set passes -1 instead of 0, and FillSets then falls back to the first set.
  CPlanKDlg dlg(0, current ? current : -1, parent);
  if (dlg.DoModal() != IDOK) return current != 0;
  // If the assignment fails, the result describes the set the firm had before, just as it does
  // after a cancel.
  return AssignFirmAccountSet(firmId, dlg.ChosenSet()) ? dlg.ChosenSet() != 0 : current != 0;
}
