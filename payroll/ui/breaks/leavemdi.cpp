#include "payroll/ui/breaks/leavemdi.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "base/dates/clock.h"
#include "base/dates/month.h"
#include "base/msgbox/msgbox.h"
#include "base/settings/profiles.h"
#include "base/text/utf8.h"
#include "baseui/ui/browser/browsercommands.h"
#include "baseui/ui/controls/checkbox.h"
#include "baseui/ui/controls/datecombo.h"
#include "baseui/ui/controls/monthcombo.h"
#include "baseui/ui/controls/numeditfamily.h"
#include "baseui/ui/dialogs/codelookup.h"
#include "baseui/ui/dialogs/ctrlid.h"
#include "baseui/ui/display/themeicons.h"
#include "baseui/ui/helpers/qtext.h"
#include "database/pool/dbhelpers.h"
#include "firms/firmrecord.h"
#include "payroll/breaks/basisreport.h"
#include "payroll/breaks/leaveentry.h"
#include "payroll/records/recordfields.h"
#include "payroll/ui/print/leavereportdlg.h"
#include "payroll/ui/employees/benefits.h"
#include "payroll/ui/employees/employeecommands.h"
#include "payroll/ui/employees/pagekit.h"
#include "shell/firms/firmwindows.h"

namespace dao = platform::dao;

namespace {

int LeaveDays(const LeaveRec& r) { return r.thru == 0 ? 0 : PackedDateDiffDays(r.thru, r.from) + 1; }

}  // namespace

std::string LeaveWindowKey(std::int32_t firmId, std::int32_t employeeId) {
  return "leave:" + std::to_string(firmId) + ":" + std::to_string(employeeId);
}

// The browser.

CLeaveBro::CLeaveBro(std::int32_t firmId, std::int32_t employeeId) : EmployeeTableBro(firmId, employeeId) {}

bool CLeaveBro::OpenTable(dao::CdbRecordset& rs) {
  try {
    rs = OpenFirmTable(db_, firmId_, "leave", "from_date", 0);
    stat_ = LeaveStat(FirmWorkdays(firmId_));
    rs.Seek(">=", {dao::Variant(employeeId_)});
    for (; IsEmployeeRow(rs, employeeId_); rs.MoveNext()) {
      LeaveRec r;
      r.Read(rs);
      if (IsLimitedLeaveCode(r.typ)) stat_.AddPeriod(r.typ, r.from, r.thru);
    }
    GoFirst();
    return true;
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);
    return false;
  }
}

void CLeaveBro::AddColumns() {
  AddColumn(1, "Od dnia", 52, [this] { return FormatPackedDate(row.from); });
  AddColumn(2, "Do dnia", 52, [this] { return FormatPackedDate(row.thru); });
  AddColumn(3, "Ile dni", 32, [this] { return std::to_string(LeaveDays(row)); }, 1);
  AddColumn(4, "Kod rodzaju", 52, [this] { return row.typ; });
  AddColumn(5, "% wynagrodzenia", 72,
            [this] { return CAmount::FromParts(0, row.pay_rate.GetValue() * 100).FormatEx(true, 2, true, false, false) + "%"; },
            1);
  AddColumn(6, "Kwota", 64, [this] { return row.amt.FormatEx(true, 2, true, false, true); }, 1);
}

void CLeaveBro::FetchRow() {
  row = LeaveRec{};
  try {
    if (InRange()) row.Read(rs_);
  } catch (const dao::CdbException&) {
    // An unreadable row shows empty.
  }
}

// Dialog 921.

CBenefitConditionsDlg::CBenefitConditionsDlg(int lastMonth, QWidget* parent) : BaseDlg(kTemplateId, 7, parent) {
  setWindowTitle(QStringLiteral("Jak wyliczać zasiłek"));
  options_.lastMonth = lastMonth;
  options_.months = GetUserIniInt("DPWZ", "Months", 12);
  options_.contracts = GetUserIniInt("DPWZ", "Contracts", 0) != 0;
  report_ = GetUserIniInt("DPWZ", "Report", 1) != 0;
}

void CBenefitConditionsDlg::CreateControls() {
  auto* grid = new QGridLayout(Body());
  auto* group = new QGroupBox(QStringLiteral("Ile miesięcy"), Body());
  auto* g = new QGridLayout(group);
  twelve_ = new QRadioButton(QStringLiteral("1&2"), group);
  six_ = new QRadioButton(QStringLiteral("&6"), group);
  SetCtrlId(twelve_, 2751);
  SetCtrlId(six_, 2752);
  g->addWidget(twelve_, 0, 0);
  g->addWidget(six_, 0, 1);
  grid->addWidget(group, 0, 0, 1, 4);
  grid->addWidget(new QLabel(QStringLiteral("Od:"), Body()), 1, 0);
  first_ = new QLabel(Body());
  SetCtrlId(first_, 2753);
  grid->addWidget(first_, 1, 1);
  auto* to = new QLabel(QStringLiteral("&Do:"), Body());
  grid->addWidget(to, 1, 2);
  last_ = new CMonthCombo(Body());
  SetCtrlId(last_, 2754);
  to->setBuddy(last_);
  grid->addWidget(last_, 1, 3);
  contracts_ = new CheckBox(QStringLiteral("Uwzględnić &umowy zlecenia"), Body());
  SetCtrlId(contracts_, 2755);
  grid->addWidget(contracts_, 2, 0, 1, 4);
  reportBox_ = new CheckBox(QStringLiteral("Utworzyć &raport podstawy wymiaru"), Body());
  SetCtrlId(reportBox_, 2756);
  grid->addWidget(reportBox_, 3, 0, 1, 4);
  connect(twelve_, &QRadioButton::toggled, this, [this] { ShowFirstMonth(); });
  connect(last_, &QComboBox::editTextChanged, this, [this] { ShowFirstMonth(); });
}

bool CBenefitConditionsDlg::OnInitDialog() {
  BaseDlg::OnInitDialog();
  (options_.months == 6 ? six_ : twelve_)->setChecked(true);
  last_->SetMonth(CMonth(options_.lastMonth / 12, options_.lastMonth % 12 + 1));
  contracts_->setChecked(options_.contracts);
  reportBox_->setChecked(report_);
  ShowFirstMonth();
  return true;
}

void CBenefitConditionsDlg::ShowFirstMonth() {
  const CMonth last = last_->GetMonth();
  if (last.IsNull()) {
    first_->clear();
    return;
  }
  const int months = six_->isChecked() ? 6 : 12;
  const int first = last.year() * 12 + last.month() - 1 - (months - 1);
  first_->setText(Q(CMonth(first / 12, first % 12 + 1).Format(true)));
}

void CBenefitConditionsDlg::OnOK() {
  const CMonth last = last_->GetMonth();
  if (last_->IsEmpty() || !last_->IsValid() || last.IsNull()) {
    MsgBoxId(65228);
    FocusField(last_);
    return;
  }
  options_.months = six_->isChecked() ? 6 : 12;
  options_.lastMonth = last.year() * 12 + last.month() - 1;
  options_.contracts = contracts_->isChecked();
  report_ = reportBox_->isChecked();
  SetUserIniInt("DPWZ", "Months", options_.months);
  SetUserIniInt("DPWZ", "Contracts", options_.contracts ? 1 : 0);
  SetUserIniInt("DPWZ", "Report", report_ ? 1 : 0);
  EndDialog(IDOK);
}

bool ComputeBenefitBasis(QWidget* parent, std::int32_t firmId, const BenefitPerson& person, PackedDate start,
                         const std::vector<std::uint8_t>& ownBookmark, BenefitBasis& basis) {
  const int benefitMonth = PackedYear(start) * 12 + PackedMonth(start) - 1;
  bool report = false;
  BenefitBasisOptions asked;
  const auto ask = [&](BenefitBasisOptions& options) {
    CBenefitConditionsDlg dlg(options.lastMonth, parent);
    if (dlg.DoModal() != IDOK) return false;
    options = dlg.Options();
    asked = options;
    report = dlg.Report();
    return true;
  };
  if (!BenefitBasisFrom(firmId, person, start, ownBookmark, ask, basis)) return false;
  // The result stands also when the report could not be written (told).
  if (report) PrintBenefitBasis(firmId, person, benefitMonth, asked, basis);
  if (const std::string note = BasisSourceNote(basis); !note.empty()) MsgBox(note, MB_OK | MB_ICONINFORMATION);
  return true;
}

// Dialog 765.

CLeaveDlg::CLeaveDlg(std::int32_t firmId, const BenefitPerson& person, int birthYear, LeaveStat& stat, bool isNew,
                     const LeaveRec& record, std::vector<std::uint8_t> bookmark, QWidget* parent)
    : BaseDlg(kTemplateId, 7, parent),
      firmId_(firmId),
      person_(person),
      birthYear_(birthYear),
      stat_(stat),
      isNew_(isNew),
      record_(record),
      bookmark_(std::move(bookmark)),
      basis_(record.podstawa) {
  setWindowTitle(QStringLiteral("Przerwa lub świadczenie"));
  own_ = stat_.Blank();
  if (!isNew_ && IsLimitedLeaveCode(record_.typ)) own_.AddPeriod(record_.typ, record_.from, record_.thru);
}

void CLeaveDlg::CreateControls() {
  auto* grid = new QGridLayout(Body());
  FormRows rows(Body(), grid);
  from_ = IdDate(rows, QStringLiteral("&Od dnia:"), 2731);
  thru_ = IdDate(rows, QStringLiteral("&Do dnia:"), 2732);
  code_ = IdEdit(rows, QStringLiteral("Kod &rodzaju:"), 2733, 3, 4);
  auto* choose = new QPushButton(QStringLiteral("..."), Body());
  choose->setAutoDefault(false);
  SetCtrlId(choose, 2734);
  grid->addWidget(choose, 2, 2);
  disease_ = IdEdit(rows, QStringLiteral("Kod c&horoby:"), 2735, 2, 3);
  rate_ = new CNumEdit3d2(Body(), true);
  amount_ = new CNumEdit6d2(Body(), true);
  SetCtrlId(rate_, 2736);
  SetCtrlId(amount_, 2737);
  rows.Add(QStringLiteral("% wy&nagrodzenia:"), rate_);
  rows.Add(QStringLiteral("&Kwota:"), amount_);
  auto* compute = new QPushButton(QStringLiteral("&Wylicz zasiłek"), Body());
  compute->setAutoDefault(false);
  SetCtrlId(compute, 2738);
  grid->addWidget(compute, 5, 2);
  // Whom the care benefit is for, by its yearly limits.
  care_ = new QComboBox(Body());
  SetCtrlId(care_, 2739);
  care_->addItem(QStringLiteral("dzieckiem do 14 lat (60 dni w roku)"));
  care_->addItem(QStringLiteral("chorym dzieckiem od 14 do 18 lat (30 dni w roku)"));
  care_->addItem(QStringLiteral("innym członkiem rodziny (14 dni w roku)"));
  rows.Add(QStringLiteral("O&pieka nad:"), care_);
  application_ = IdCheck(rows, QStringLiteral("Wn&iosek o zasiłek za cały okres złożony do 21 dni po porodzie"), 2740);
  connect(code_, &QLineEdit::textChanged, this, [this](const QString& text) {
    ShowBenefitFields();
    if (text.size() == 3) ProposeRate();
  });
  connect(application_, &QCheckBox::toggled, this, [this] { ProposeRate(); });
  connect(from_, &QComboBox::editTextChanged, this, [this] { ShowBenefitFields(); });
  connect(choose, &QPushButton::clicked, this, [this] {
    std::string code = S(code_->text());
    if (ChooseCode("leave2", 3, code, nullptr, false)) code_->setText(Q(code));
  });
  connect(compute, &QPushButton::clicked, this, [this] { ComputeAmount(); });
}

bool CLeaveDlg::OnInitDialog() {
  BaseDlg::OnInitDialog();
  SetComboDate(from_, record_.from);
  SetComboDate(thru_, record_.thru);
  code_->setText(Q(record_.typ));
  disease_->setText(Q(record_.kod_choroby));
  rate_->SetShort(record_.pay_rate.GetValue());
  amount_->SetAmount(record_.amt);
  if (record_.opieka >= kCareKinds) {
    // A kind stored past the known ones is shown as it is, not as a child's
    // care: saved unchanged it is refused, one of the known ones chosen.
    care_->addItem(Q("nieznany rodzaj opieki (pole opieka: " + std::to_string(record_.opieka) + ")"));
    care_->setCurrentIndex(kCareKinds);
  } else {
    care_->setCurrentIndex(record_.opieka);
  }
  {
    // As stored: the mark is what the rate shows, the rate stays.
    const QSignalBlocker quiet(application_);
    application_->setChecked(IsApplicationRate(record_.typ, record_.from, record_.pay_rate));
  }
  ShowBenefitFields();
  return true;
}

void CLeaveDlg::ShowBenefitFields() {
  const std::string code = S(code_->text());
  care_->setEnabled(IsCareBenefitCode(code));
  application_->setEnabled(TakesBenefitApplication(code, ComboDate(from_)));
}

void CLeaveDlg::ProposeRate() {
  const std::string code = S(code_->text());
  if (code.size() != 3) return;
  const bool application = application_->isEnabled() && application_->isChecked();
  if (const std::optional<CRatio> rate = LeaveDefaultRate(code, ComboDate(from_), application))
    rate_->SetShort(rate->GetValue());
}

bool CLeaveDlg::CheckDates(bool forSave) {
  for (CDateCombo* c : {from_, thru_}) {
    if (c->IsEmpty() || !c->IsValid()) {
      MsgBoxId(61223);
      FocusField(c);
      return false;
    }
  }
  if (ComboDate(thru_) < ComboDate(from_)) {
    MsgBoxId(65271);
    FocusField(from_);
    return false;
  }
  if (forSave && isNew_) {
    std::string message;
    if (!LeavePeriodOpen(firmId_, ComboDate(from_), ComboDate(thru_), "dopisać", &message)) {
      if (!message.empty()) MsgBox(message, MB_OK | MB_ICONEXCLAMATION);
      FocusField(from_);
      return false;
    }
  }
  if (rate_->text().isEmpty() || rate_->GetShort() == -32768) {
    MsgBoxId(65287);
    FocusField(rate_);
    return false;
  }
  if (forSave) {
    // What the store refuses, told here at its field.
    LeaveEntryCheck check;
    if (!CheckLeaveEntry(firmId_, person_.id, isNew_ ? std::vector<std::uint8_t>{} : bookmark_,
                         Collect(), check))
      return false;
    // The care benefit's limit is offered below, as a split.
    if (check.fault != LeaveFault::kNone && check.fault != LeaveFault::kCareLimit) {
      MsgBox(check.message, MB_OK | MB_ICONEXCLAMATION);
      FocusField(check.fault == LeaveFault::kNegativeAmount ? static_cast<QWidget*>(amount_)
                 : check.fault == LeaveFault::kCareKind     ? static_cast<QWidget*>(care_)
                                                            : from_);
      return false;
    }
  }
  return true;
}

LeaveRec CLeaveDlg::Collect() const {
  LeaveRec r;
  r.from = ComboDate(from_);
  r.thru = ComboDate(thru_);
  r.typ = CutToChars(S(code_->text()), 3);
  r.kod_choroby = CutToChars(S(disease_->text()), 2);
  r.pay_rate = EditRate(rate_);
  r.amt = EditAmount(amount_);
  r.podstawa = basis_;
  // The item past the known kinds is the one stored (OnInitDialog).
  if (IsCareBenefitCode(r.typ))
    r.opieka = care_->currentIndex() >= kCareKinds ? record_.opieka
                                                   : static_cast<std::uint8_t>(std::max(care_->currentIndex(), 0));
  return r;
}

void CLeaveDlg::ComputeAmount() {
  if (!CheckDates(false)) return;
  const LeaveRec r = Collect();
  if (r.pay_rate.GetValue() == 0) {
    MsgBox("Dla 0% wynagrodzenia zasiłek zawsze równa się 0");
    amount_->SetAmount(CAmount());
    FocusField(rate_);
    return;
  }
  BenefitBasis basis;
  if (!ComputeBenefitBasis(this, firmId_, person_, r.from, isNew_ ? std::vector<std::uint8_t>{} : bookmark_,
                           basis))
    return;
  amount_->SetAmount(BenefitAmount(basis.daily, r.pay_rate, LeaveDays(r)));
  // Kept with the absence for a benefit after a short break.
  basis_ = basis.basis;
}

bool CLeaveDlg::TellBenefitLimits(const LeaveRec& r, std::vector<LeaveRec>& rows, std::string& later) {
  const bool care = IsCareBenefitCode(r.typ);
  if (!care && !HasLeaveLength(r.typ)) return true;
  LeaveList others;
  if (!ReadOtherLeave(firmId_, person_.id, isNew_ ? std::vector<std::uint8_t>{} : bookmark_, others)) return false;
  if (const std::string question = LeaveLengthQuestion(others, r); !question.empty()) {
    if (MsgBox(question, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES) {
      FocusField(thru_);
      return false;
    }
  }
  if (!care) return true;
  const CareLimitPlan plan = PlanCareLimit(others, r);
  if (!plan.whole) {
    MsgBox(UnknownCareKindText(plan.unread, person_.surname + " " + person_.firstName), MB_OK | MB_ICONEXCLAMATION);
    FocusField(from_);
    return false;
  }
  later = LaterCareText(plan);
  if (!(plan.lastDay < r.thru)) return true;
  if (plan.unpaidBetween) {
    MsgBox(CareLimitText(plan, r) + "\nNieobecność przechodzi na następny rok: zapisz osobno dni każdego roku.",
           MB_OK | MB_ICONEXCLAMATION);
    FocusField(thru_);
    return false;
  }
  if (MsgBox(CareLimitText(plan, r) +
                 "\nDni ponad limit zostaną zapisane jako usprawiedliwiona nieobecność bez wynagrodzenia (kod 152).",
             MB_OKCANCEL | MB_ICONEXCLAMATION) != IDOK) {
    FocusField(thru_);
    return false;
  }
  rows = SplitUnpaidCare(r, plan.lastDay);
  return true;
}

void CLeaveDlg::OnOK() {
  if (!CheckDates(true)) return;
  LeaveRec r = Collect();
  std::vector<LeaveRec> rows{r};
  std::string later;
  if (!TellBenefitLimits(r, rows, later)) return;
  const LeaveLimitPlan plan = PlanLeaveLimit(stat_, own_, r, birthYear_);
  if (!plan.whole) {
    // The calendar's own fault was told when it was first read.
    MsgBox(
        "Nie można sprawdzić rocznego limitu dni: kalendarza firmy nie udało się odczytać. "
        "Przerwa nie została zapisana.",
        MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  if (plan.ask != LeaveLimitAsk::kNone) {
    const int answer = MsgBox(LeaveLimitQuestion(plan, r.typ), MB_YESNOCANCEL | MB_ICONQUESTION);
    if (answer == IDCANCEL) {
      FocusField(thru_);
      return;
    }
    if (answer == IDYES) {
      if (plan.ask == LeaveLimitAsk::kSplit) {
        rows = SplitLeave(r, plan.lastDay, plan.otherCode);
      } else {
        rows.front().typ = plan.otherCode;
      }
    }
  }
  std::string notice;
  if (SaveLeaveRows(firmId_, person_.id, isNew_ ? std::vector<std::uint8_t>{} : bookmark_, rows, &saved_,
                    &notice) != LeaveSaveResult::kSaved)
    return;  // told; what was typed stays
  stat_.Subtract(own_);
  for (const LeaveRec& row : rows)
    if (IsLimitedLeaveCode(row.typ)) stat_.AddPeriod(row.typ, row.from, row.thru);
  if (!notice.empty()) MsgBox(notice, MB_OK | MB_ICONINFORMATION);
  if (!later.empty()) MsgBox(later, MB_OK | MB_ICONEXCLAMATION);
  EndDialog(IDOK);
}

// The window.

CLeaveMDI::CLeaveMDI(std::int32_t firmId, const BenefitPerson& person, int birthYear)
    : firmId_(firmId), person_(person), birthYear_(birthYear), browser_(new CLeaveBro(firmId, person.id)) {
  RegisterBenefitsMenu();
  BuildMenus(kBenefitsMenu);
  SetBrowser(browser_);
  setWindowIcon(ThemeIcon(QStringLiteral("x-office-calendar")));
  browser_->onEditCurrent = [this] {
    if (IsCommandEnabled(ID_LIST_EDIT)) OnCommand(ID_LIST_EDIT);
  };
}

bool CLeaveMDI::Create(const std::string& caption, const std::string& shortTitle) {
  if (!CreateList(caption, "Przerwy", kBenefitsMenu)) return false;
  SetCaption(caption, shortTitle);
  browser_->setFocus();
  return true;
}

std::string CLeaveMDI::GetInstanceKey() const { return LeaveWindowKey(firmId_, person_.id); }

bool CLeaveMDI::IsCommandEnabled(int id) const {
  if (id == ID_LIST_NEW || id == ID_TOOLBAR_PRINT) return true;
  return ListFrame::IsCommandEnabled(id);
}

bool CLeaveMDI::OwnsCommand(int id) const { return id == ID_TOOLBAR_PRINT || ListFrame::OwnsCommand(id); }

void CLeaveMDI::OnCommand(int id) {
  if (id != ID_TOOLBAR_PRINT) {
    ListFrame::OnCommand(id);
    return;
  }
  if (!RightAllowed(2, 8, firmId_)) return;
  FirmRecord firm;
  if (!firm.Load(firmId_)) return;
  RunLeaveReport(this, firmId_, firm.ShortName(), person_.id);
}

bool CLeaveMDI::Allowed() const { return RightAllowed(2, 1, firmId_); }

bool CLeaveMDI::CurrentOpen(const char* verb) {
  std::string message;
  const LeaveRec& r = browser_->row;
  if (LeavePeriodOpen(firmId_, r.from, r.thru == 0 ? r.from : r.thru, verb, &message)) return true;
  if (!message.empty()) MsgBox(message, MB_OK | MB_ICONEXCLAMATION);
  return false;
}

void CLeaveMDI::AddRecord() {
  if (Allowed()) Edit(true);
}

void CLeaveMDI::EditRecord() {
  if (Allowed() && browser_->InRange() && CurrentOpen("zmienić")) Edit(false);
}

void CLeaveMDI::Edit(bool isNew) {
  LeaveRec start;
  std::vector<std::uint8_t> bookmark;
  if (isNew) {
    start.from = start.thru = GetToday().ToPacked();
  } else {
    start = browser_->row;
    bookmark = browser_->CurrentBookmark();
  }
  CLeaveDlg dlg(firmId_, person_, birthYear_, browser_->Stat(), isNew, start, bookmark, this);
  if (dlg.DoModal() != IDOK) return;
  browser_->ShowRow(dlg.SavedBookmark());
}

void CLeaveMDI::DeleteRecord() {
  if (!Allowed() || !browser_->InRange() || !CurrentOpen("usunąć")) return;
  if (MsgBoxId(65189, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES) return;
  const LeaveRec gone = browser_->row;
  dao::CdbRecordset& rs = *browser_->GetRecordset();
  try {
    rs.Delete();
    if (IsLimitedLeaveCode(gone.typ)) {
      LeaveStat days = browser_->Stat().Blank();
      days.AddPeriod(gone.typ, gone.from, gone.thru);
      browser_->Stat().Subtract(days);
    }
    rs.MoveNext();
    if (!browser_->InRange()) browser_->GoLast();
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);
  }
  browser_->ShowRow(browser_->CurrentBookmark());
}

void InstallLeaveUi() {
  SetEmployeeCommandHandler(eecmd::kBreaks, [](const EmployeeCommandArgs& a) {
    if (ActivateFrame(FindChildFrame(-1, LeaveWindowKey(a.firmId, a.employeeId)))) return;
    auto* window = new CLeaveMDI(a.firmId, {a.employeeId, a.pesel, a.firstName, a.surname}, a.birthYear);
    const std::string caption = "Przerwy i świadczenia " + a.firstName + " " + a.surname;
    const std::string tab = (CurrentTabCaptionOptions().kindWord ? "Przerwy " : "") + a.surname;
    if (!window->Create(caption, tab)) delete window;
  });
}
