#include "payroll/ui/contracts/contractlistdlg.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QVBoxLayout>

#include "base/msgbox/msgbox.h"
#include "base/settings/profiles.h"
#include "baseui/ui/browser/browsercommands.h"
#include "baseui/ui/browser/column2.h"
#include "baseui/ui/dialogs/ctrlid.h"
#include "baseui/ui/helpers/qtext.h"
#include "database/pool/dbpool.h"
#include "payroll/contracts/contract.h"
#include "payroll/records/recordfields.h"
#include "payroll/ui/contracts/contractsmdi.h"

namespace dao = platform::dao;

// The browser.

const ContractListEntry* CtBro::Current() const {
  return pos_ >= 0 && pos_ < Count() ? &entries_[static_cast<std::size_t>(pos_)] : nullptr;
}

bool CtBro::OnCreate() {
  if (!CBrowser::OnCreate()) return false;
  auto money = [](CAmount a) { return a.FormatEx(true, 2, true, false, true); };
  struct Column {
    unsigned id;
    const char* title;
    int width;
    int align;
    std::function<std::string(const ContractListEntry&)> text;
  };
  const Column columns[] = {
      {1, "Nazwisko", 68, 0, [](const ContractListEntry& e) { return e.surname; }},
      {2, "Imię", 48, 0, [](const ContractListEntry& e) { return e.firstName; }},
      {3, "Nr umowy", 48, 1, [](const ContractListEntry& e) { return FormatContractNumber(e.number, e.contractDate); }},
      {4, "Data umowy", 52, 0, [](const ContractListEntry& e) { return FormatPackedDate(e.contractDate); }},
      {5, "Data r-ku", 48, 0, [](const ContractListEntry& e) { return FormatPackedDate(e.billDate); }},
      {6, "Kwota umowy", 56, 1, [money](const ContractListEntry& e) { return money(e.docAmount); }},
      {7, "Kwota r-ku", 52, 1,
       [money](const ContractListEntry& e) { return e.billDate == 0 ? std::string() : money(e.billAmount); }},
  };
  for (const Column& c : columns) {
    auto text = c.text;
    AdoptColumn(std::make_unique<FnColumn>([this, text] {
                  const ContractListEntry* e = Current();
                  return e ? text(*e) : std::string();
                }),
                c.id, c.title, c.width, c.align);
  }
  AdoptColumn(std::make_unique<FnCheckColumn>([this] {
                const ContractListEntry* e = Current();
                return e != nullptr && e->flatRate;
              }),
              8, "Ryczałt", 21, 0);
  return true;
}

bool CtBro::SaveBookmark() {
  bookmark_ = pos_;
  return true;
}
bool CtBro::RestoreBookmark() {
  pos_ = bookmark_;
  return true;
}
bool CtBro::IsPositionValid() {
  if (entries_.empty()) return false;
  if (pos_ < 0) return GoFirst();
  if (pos_ >= Count()) return GoLast();
  return true;
}
bool CtBro::GoFirst() {
  pos_ = 0;
  return !entries_.empty();
}
bool CtBro::GoLast() {
  pos_ = Count() - 1;
  return !entries_.empty();
}
bool CtBro::GoPrev() {
  if (pos_ <= 0) return false;
  --pos_;
  return true;
}
bool CtBro::GoNext() {
  if (pos_ + 1 >= Count()) return false;
  ++pos_;
  return true;
}

// The dialog.

CWykazUmowDlg::CWykazUmowDlg(const std::string& firmName, std::vector<ContractListEntry> entries, QWidget* parent)
    : Base0Dlg(kTemplateId, parent), firmName_(firmName), entries_(std::move(entries)), list_(new CtBro(entries_)) {
  setWindowTitle(Q(firmName_ + ": wykaz umów o dzieło i zleceń"));
  list_->onEditCurrent = [this] { OnOK(); };
}

CWykazUmowDlg::~CWykazUmowDlg() {
  if (!list_->parentWidget()) delete list_;
}

void CWykazUmowDlg::CreateControls() {
  auto* layout = new QVBoxLayout(Body());
  auto* top = new QHBoxLayout;
  auto* label = new QLabel(QStringLiteral("&Według:"), Body());
  order_ = new QComboBox(Body());
  order_->addItems({QStringLiteral("numerów"), QStringLiteral("nazwisk")});
  SetCtrlId(order_, 2389);
  label->setBuddy(order_);
  top->addWidget(label);
  top->addWidget(order_);
  top->addStretch(1);
  layout->addLayout(top);
  frame_ = new QWidget(Body());
  SetCtrlId(frame_, 2388);
  frame_->setMinimumSize(560, 300);
  auto* frameLayout = new QVBoxLayout(frame_);
  frameLayout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(frame_, 1);
  auto* buttons = new QHBoxLayout;
  jump_ = new QPushButton(QStringLiteral("Przeskocz"), Body());
  auto* find = new QPushButton(QStringLiteral("&Szukaj..."), Body());
  auto* findNext = new QPushButton(QStringLiteral("Szukaj &dalej"), Body());
  auto* save = new QPushButton(QStringLiteral("Zapisz &tekst..."), Body());
  auto* close = new QPushButton(QStringLiteral("Zamknij"), Body());
  const std::pair<QPushButton*, int> ids[] = {{jump_, IDOK}, {find, 2385}, {findNext, 2386}, {save, 2387}, {close, IDCANCEL}};
  for (auto [b, id] : ids) {
    SetCtrlId(b, id);
    b->setAutoDefault(false);
    buttons->addWidget(b);
    connect(b, &QPushButton::clicked, this, [this, id = id] { OnCommand(id); });
  }
  jump_->setDefault(true);
  layout->addLayout(buttons);
  connect(order_, &QComboBox::currentIndexChanged, this, [this](int i) { Sort(i == 1); });
}

bool CWykazUmowDlg::OnInitDialog() {
  Base0Dlg::OnInitDialog();
  const bool byName = GetUserIniInt("WykazUmow", "SortBy", 0) != 0;
  SortContractList(entries_, byName);
  order_->blockSignals(true);
  order_->setCurrentIndex(byName ? 1 : 0);
  order_->blockSignals(false);
  if (!list_->Create("WykazUmow3", frame_, IDC_BROWSER, QRect())) {
    EndDialog(IDCANCEL);
    return false;
  }
  frame_->layout()->addWidget(list_);
  setTabOrder(order_, list_);
  if (QLayout* l = Body()->layout()) l->activate();
  QResizeEvent sized(list_->size(), list_->size());
  QCoreApplication::sendEvent(list_, &sized);
  list_->GoFirst();
  list_->Refill();
  jump_->setEnabled(!entries_.empty());
  list_->setFocus();
  return false;
}

void CWykazUmowDlg::Sort(bool byName) {
  SortContractList(entries_, byName);
  list_->GoFirst();
  list_->Refill();
}

void CWykazUmowDlg::OnCommand(int id) {
  switch (id) {
    case 2385:
      list_->Find();
      return;
    case 2386:
      list_->FindNext();
      return;
    case 2387:
      list_->OnSaveAsText();
      return;
    default:
      Base0Dlg::OnCommand(id);
  }
}

void CWykazUmowDlg::OnOK() {
  if (list_->Current() == nullptr) return;
  SetUserIniInt("WykazUmow", "SortBy", order_->currentIndex());
  EndDialog(IDOK);
}

void ShowContractList(std::int32_t firmId, const std::string& firmName, int year, int month) {
  std::vector<ContractListEntry> entries;
  if (!LoadContractList(firmId, year * 12 + month - 1, entries)) return;
  CWykazUmowDlg dlg(firmName, std::move(entries));
  if (dlg.DoModal() != IDOK || dlg.Chosen() == nullptr) return;
  const ContractListEntry e = *dlg.Chosen();
  OpenContractsWindow(firmId, e.employeeId, e.firstName, e.surname);
  auto* window =
      dynamic_cast<CContractMDI*>(FindChildFrame(CChildFrame::kContracts, ContractsWindowKey(firmId, e.employeeId)));
  if (window == nullptr) return;
  const int docMonth = PackedYear(e.contractDate) * 12 + PackedMonth(e.contractDate) - 1;
  if (!window->Browser()->SeekAndShow(">=", {dao::Variant(e.employeeId),
                                             dao::Variant(static_cast<std::int16_t>(docMonth)),
                                             dao::Variant(static_cast<std::int32_t>(e.number))}))
    window->Browser()->SeekAndShow("<", {dao::Variant(e.employeeId + 1)});
}
