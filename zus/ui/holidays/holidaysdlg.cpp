#include "zus/ui/holidays/holidaysdlg.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <cstdlib>

#include "base/msgbox/msgbox.h"
#include "baseui/ui/controls/basecombo.h"
#include "baseui/ui/controls/checkbox.h"
#include "baseui/ui/controls/editbtn.h"
#include "baseui/ui/controls/pushbtn.h"
#include "baseui/ui/dialogs/codelookup.h"
#include "baseui/ui/dialogs/ctrlid.h"
#include "baseui/ui/helpers/qtext.h"
#include "database/fields/fieldhelpers.h"
#include "database/pool/dbhelpers.h"
#include "database/pool/dbpool.h"
#include "firms/firmservices.h"
#include "firms/ownerrecord.h"
#include "firms/ownerstore.h"
#include "ownertax/ui/ownertaxuikit.h"
#include "firms/ui/recordbrowser.h"
#include "zus/holidays/holidays.h"

namespace dao = platform::dao;

HolidaysDlg::HolidaysDlg(std::int32_t ownerId, int year, int monthIndex, const std::string& code, bool noSickness,
                         QWidget* parent)
    : BaseDlg(kTemplateId, 7, parent),
      ownerId_(ownerId),
      year_(year),
      monthIndex_(monthIndex),
      code_(code),
      noSickness_(noSickness) {}

void HolidaysDlg::CreateControls() {
  auto* grid = new QGridLayout(Body());
  month_ = new DropList(Body());
  SetCtrlId(month_, kMonth);
  for (const char* m : {"żadnym", "STY.", "LUT.", "MAR.", "KWI.", "MAJ", "CZE.", "LIP.", "SIE.", "WRZ.", "PAŹ.",
                        "LIS.", "GRU."})
    month_->addItem(QString::fromUtf8(m));
  auto* monthLabel = new QLabel(QStringLiteral("W &miesiącu:"), Body());
  monthLabel->setBuddy(month_);
  grid->addWidget(monthLabel, 0, 0, Qt::AlignRight);
  grid->addWidget(month_, 0, 1);
  codeBtn_ = new EditBtn(Body());
  codeBtn_->setAutoDefault(false);
  SetCtrlId(codeBtn_, kCode);
  codeLabel_ = new QLabel(QStringLiteral("Wakacyjny &kod:"), Body());
  SetCtrlId(codeLabel_, kCodeLabel);
  codeLabel_->setBuddy(codeBtn_);
  grid->addWidget(codeLabel_, 1, 0, Qt::AlignRight);
  grid->addWidget(codeBtn_, 1, 1);
  sickness_ = new CheckBox(QStringLiteral("Wakacje\nnie dotyczą &chorobowego"), true, Body());
  SetCtrlId(sickness_, kNoSickness);
  grid->addWidget(sickness_, 2, 1);
  grid->setRowStretch(3, 1);
  connect(month_, qOverload<int>(&QComboBox::activated), this, [this](int) {
    modified_ = true;
    ShowCodeControls();
  });
  connect(month_, qOverload<int>(&QComboBox::currentIndexChanged), this, [this](int) {
    modified_ = true;
    ShowCodeControls();
  });
  connect(codeBtn_, &QPushButton::clicked, this, [this] {
    std::string code = code_;
    if (!ChooseCode("holidays", 4, code, nullptr, false)) return;
    code_ = code;
    codeBtn_->setText(Q(code_));
    modified_ = true;
  });
  connect(sickness_, &QCheckBox::clicked, this, [this] { modified_ = true; });
}

bool HolidaysDlg::OnInitDialog() {
  BaseDlg::OnInitDialog();
  setWindowTitle(Q("Wakacje składkowe w roku " + std::to_string(year_)));
  codeBtn_->setText(Q(code_));
  sickness_->setChecked(noSickness_);
  month_->setCurrentIndex(monthIndex_ >= 0 && monthIndex_ <= 12 ? monthIndex_ : 0);
  ShowCodeControls();
  modified_ = false;
  return true;
}

void HolidaysDlg::ShowCodeControls() {
  const bool shown = month_->currentIndex() > 0;
  codeLabel_->setVisible(shown);
  codeBtn_->setVisible(shown);
  sickness_->setVisible(shown);
}

bool HolidaysDlg::Store() {
  HolidayRow row;
  row.month = month_->currentIndex();
  row.code = code_;
  row.noChorob = sickness_->isChecked();
  const std::string message = CheckHolidayRow(year_, row);
  if (!message.empty()) {
    MsgBox(message, MB_OK | MB_ICONEXCLAMATION);
    (row.month > 0 && message == "Nieprawidłowy kod" ? static_cast<QWidget*>(codeBtn_) : month_)->setFocus();
    return false;
  }
  if (row.month == 0) {
    HolidayRow stored;
    if (!LoadHolidayRow(ownerId_, year_, stored)) return false;
    if (stored.month == 0) return true;
  }
  return SaveHolidayRow(ownerId_, year_, row);
}

void HolidaysDlg::OnOK() {
  if (Store()) EndDialog(IDOK);
}

void HolidaysDlg::OnCancel() {
  const int answer = ownertaxui::AskToSaveOnCancel(modified_);
  if (answer == IDCANCEL) return;
  if (answer == IDYES) {
    OnOK();
    return;
  }
  EndDialog(IDCANCEL);
}

void EditContributionHolidays(std::int32_t ownerId, int year, QWidget* parent) {
  HolidayRow row;
  if (!LoadHolidayRow(ownerId, year, row)) return;
  if (row.month == 0) {
    OwnerRecord owner;
    row.code = ProposeHolidayCode(owner.Load(ownerId) ? owner.InsuranceTitle() : std::string());
    row.noChorob = false;
  }
  HolidaysDlg dlg(ownerId, year, row.month, row.code, row.noChorob, parent);
  dlg.DoModal();
}

// The payer.

namespace {

// The firms of the folder by short name.
class PayingFirmBro : public RecordBrowser {
 public:
  std::int32_t id = 0;
  std::string shortName, nip;
  void FetchRow() override {
    id = 0;
    shortName.clear();
    nip.clear();
    ReadFieldAsLong(rs_, "ID", &id);
    ReadFieldString(rs_, "NAZWA_SKROC", &shortName);
    ReadFieldString(rs_, "NIP", &nip);
  }

 protected:
  bool OpenTable(dao::CdbRecordset& rs) override {
    dao::CdbDatabase* db = GetMainDatabase();
    if (!db) return false;
    try {
      rs = db->OpenRecordset("Firma", dao::dbOpenTable, dao::dbReadOnly);
      rs.SetIndex("NAZWA_SKROC");
      return true;
    } catch (const dao::CdbException& e) {
      ShowDaoError(e);
      return false;
    }
  }
  void AddColumns() override {
    AddColumn(1, "Nazwa skrócona", 160, [this] { return shortName; });
    AddColumn(2, "NIP", 60, [this] { return nip; });
  }
};

QString PayerText(std::int32_t firmId) {
  if (firmId == 0) return Q(LoadStringId(65265));
  return Q(FormatStringId(65266, {GetFirmShortName(firmId)}));
}

}  // namespace

bool ChoosePayingFirm(QWidget* parent, std::int32_t& firmId) {
  auto* pick = new PayingFirmBro;
  BrowserPickDlg dlg(0, QStringLiteral("Wybierz firmę"), pick, "Płatnik (dialog)", parent);
  if (dlg.DoModal() != IDOK || !pick->HasRows() || pick->id == 0) return false;
  firmId = pick->id;
  return true;
}

CPlatnikDlg::CPlatnikDlg(QWidget* parent) : BaseDlg(kTemplateId, 7, parent) {
  setWindowTitle(QStringLiteral("Kto płaci składki ZUS"));
}

void CPlatnikDlg::CreateControls() {
  auto* v = new QVBoxLayout(Body());
  text_ = new QLabel(Body());
  SetCtrlId(text_, kText);
  text_->setMinimumWidth(320);
  v->addWidget(text_);
  auto* h = new QHBoxLayout;
  auto* owner = new PushBtn(QStringLiteral("&Właściciel"), Body());
  auto* firm = new PushBtn(QStringLiteral("&Firma..."), Body());
  SetCtrlId(owner, kOwner);
  SetCtrlId(firm, kFirm);
  for (PushBtn* b : {owner, firm}) {
    b->setAutoDefault(false);
    h->addWidget(b);
  }
  h->addStretch(1);
  v->addLayout(h);
  connect(owner, &QPushButton::clicked, this, [this] {
    firmId = 0;
    ShowPayer();
  });
  connect(firm, &QPushButton::clicked, this, [this] {
    std::int32_t chosen = 0;
    if (!ChoosePayingFirm(this, chosen)) return;
    firmId = chosen;
    ShowPayer();
  });
}

bool CPlatnikDlg::OnInitDialog() {
  BaseDlg::OnInitDialog();
  ShowPayer();
  return true;
}

void CPlatnikDlg::ShowPayer() { text_->setText(PayerText(firmId)); }

void EditOwnerPayer(std::int32_t ownerId, QWidget* parent) {
  OwnerRecord owner;
  if (!owner.Load(ownerId)) return;
  CPlatnikDlg dlg(parent);
  dlg.firmId = static_cast<std::int32_t>(std::atol(owner.PayerFirm().c_str()));
  if (dlg.DoModal() != IDOK) return;
  owner.SetPayerFirm(dlg.firmId == 0 ? std::string() : std::to_string(dlg.firmId));
  SaveOwnerWithShares(owner, nullptr);
}
