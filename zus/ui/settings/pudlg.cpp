#include "zus/ui/settings/pudlg.h"

#include <QGridLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

#include "base/msgbox/msgbox.h"
#include "baseui/ui/controls/checkbox.h"
#include "baseui/ui/controls/numedit.h"
#include "baseui/ui/dialogs/ctrlid.h"
#include "baseui/ui/helpers/qtext.h"
#include "zus/settings/pusettings.h"

CPUDlg::CPUDlg(const ZusCoverage* coverage, QWidget* parent)
    : BaseDlg(kTemplateId, 7, parent), coverage_(coverage) {
  setWindowTitle(QStringLiteral("Indywidualne ustawienia ZUS"));
}

void CPUDlg::CreateControls() {
  auto* grid = new QGridLayout(Body());
  const int modeIds[3] = {kModeGiven, kModeGeneral, kModeLeftOut};
  const char* modeTexts[3] = {"Podstawy wymiaru składek &podane niżej:", "Podstawy według parametrów &ogólnych,",
                              "Pomijać w ZUS &DRA oraz załącznikach"};
  for (int i = 0; i < 3; ++i) {
    modes_[i] = new QRadioButton(QString::fromUtf8(modeTexts[i]), Body());
    SetCtrlId(modes_[i], modeIds[i]);
    connect(modes_[i], &QRadioButton::clicked, this, [this, i] { ShowMode(i); });
  }
  grid->addWidget(modes_[0], 0, 0, 1, 3);
  const int baseIds[3] = {kPension, kSickness, kHealth};
  const char* baseLabels[3] = {"emerytalna i rentowa:", "chorobowa i wypadkowa:", "zdrowotna:"};
  for (int i = 0; i < 3; ++i) {
    bases_[i] = new CNumEdit(6, 2, false, true, Body());
    bases_[i]->SetNonNegative(true);
    SetCtrlId(bases_[i], baseIds[i]);
    auto* label = new QLabel(QString::fromUtf8(baseLabels[i]), Body());
    label->setBuddy(bases_[i]);
    grid->addWidget(label, 1 + i, 1, Qt::AlignRight);
    grid->addWidget(bases_[i], 1 + i, 2);
  }
  grid->addWidget(modes_[1], 4, 0, 1, 3);
  multiple_ = new CNumEdit(2, 0, true, false, Body());
  SetCtrlId(multiple_, kMultiple);
  auto* times = new QLabel(QStringLiteral("zdrowotna razy"), Body());
  times->setBuddy(multiple_);
  grid->addWidget(times, 5, 1, Qt::AlignRight);
  grid->addWidget(multiple_, 5, 2);
  grid->addWidget(modes_[2], 6, 0, 1, 3);
  fp_ = new CheckBox(QStringLiteral("Składka na &FP"), true, Body());
  SetCtrlId(fp_, kFp);
  noHealth_ = new CheckBox(QStringLiteral("Nie podlega ubezpieczeniu zdrowotnemu"), true, Body());
  SetCtrlId(noHealth_, kNoHealth);
  grid->addWidget(fp_, 7, 0, 1, 3);
  grid->addWidget(noHealth_, 8, 0, 1, 3);
  grid->setColumnMinimumWidth(0, 16);
}

bool CPUDlg::OnInitDialog() {
  BaseDlg::OnInitDialog();
  multiple_->SetAmount(CAmount::FromParts(multiple, 0));
  bases_[0]->SetAmount(pension);
  bases_[1]->SetAmount(sickness);
  bases_[2]->SetAmount(health);
  fp_->setChecked(fp);
  noHealth_->setChecked(noHealth);
  const int m = mode < 0 || mode > 2 ? 1 : mode;
  modes_[m]->setChecked(true);
  ShowMode(m);
  if (m == 2) noHealth_->setVisible(false);
  return true;
}

void CPUDlg::ShowMode(int m) {
  for (CNumEdit* e : bases_) e->setEnabled(m == 0);
  multiple_->setEnabled(m == 1);
  if (m == 2) fp_->setChecked(true);
  fp_->setVisible(m != 2);
}

bool CPUDlg::InsuredInMonth(bool covered) const {
  const CDate& from = coverage_->coveredFrom;
  const CDate& to = coverage_->coveredTo;
  return covered && (from.IsNull() || !(month < CMonth(from.year(), from.month()))) &&
         (to.IsNull() || !(CMonth(to.year(), to.month()) < month));
}

bool CPUDlg::CheckCovered(CNumEdit* edit, bool covered, const char* message) {
  if (edit->GetAmount().IsZero() || InsuredInMonth(covered)) return true;
  MsgBox(message, MB_OK | MB_ICONEXCLAMATION);
  edit->setFocus();
  return false;
}

bool CPUDlg::CheckFloor() {
  const struct {
    CNumEdit* edit;
    bool insured;
    const char* insurances;
  } bases[] = {
      {bases_[0], coverage_ && InsuredInMonth(coverage_->pensionCovered), "emerytalne i rentowe"},
      {bases_[1], coverage_ && InsuredInMonth(coverage_->sicknessCovered),
       "chorobowe i wypadkowe"}};
  bool known = false;
  ZusLeastBase least;
  for (const auto& b : bases) {
    const CAmount base = b.edit->GetAmount();
    if (base.IsZero() && !b.insured) continue;
    if (!known && !(coverage_ && coverage_->cooperating ? CooperatingLeastBaseOfMonth(month, least)
                                                        : OwnerLeastBaseOfMonth(month, least))) {
      b.edit->setFocus();
      return false;
    }
    known = true;
    if (!(base < least.amount)) continue;
    MsgBox(ZusBaseBelowLeastText(b.insurances, base, least), MB_OK | MB_ICONEXCLAMATION);
    b.edit->setFocus();
    return false;
  }
  return true;
}

void CPUDlg::OnOK() {
  const CAmount typed = multiple_->GetAmount();
  const long long whole = typed.GetRaw() / 10000;
  if (whole < 0) {
    MsgBox("Krotność nie może być ujemna", MB_OK | MB_ICONEXCLAMATION);
    multiple_->setFocus();
    return;
  }
  int m = 0;
  while (m < 2 && !modes_[m]->isChecked()) ++m;
  mode = m;
  multiple = static_cast<int>(whole);
  pension = bases_[0]->GetAmount();
  sickness = bases_[1]->GetAmount();
  health = bases_[2]->GetAmount();
  fp = fp_->isChecked();
  noHealth = noHealth_->isChecked();
  if (m == 0 && coverage_) {
    if (!CheckCovered(bases_[0], coverage_->pensionCovered,
                      "W podanym okresie ta osoba nie podlega ub. emerytalnemu ani rentowemu"))
      return;
    if (!CheckCovered(bases_[1], coverage_->sicknessCovered,
                      "W podanym okresie ta osoba nie podlega ub. chorobowemu ani wypadkowemu"))
      return;
  }
  if (m == 0 && !health.IsZero() && noHealth) {
    MsgBox("W podanym okresie ta osoba nie podlega ub. zdrowotnemu", MB_OK | MB_ICONEXCLAMATION);
    bases_[2]->setFocus();
    return;
  }
  if (m == 0 && !CheckFloor()) return;
  EndDialog(IDOK);
}

CPUBro::CPUBro(std::int32_t ownerId, std::int32_t personId, const ZusCoverage* coverage, QWidget* parent)
    : CParamBro(parent), ownerId_(ownerId), personId_(personId), coverage_(coverage) {}

bool CPUBro::FillList() {
  std::vector<CMonth> months;
  if (!LoadPuMonths(ownerId_, personId_, months)) return false;
  for (const CMonth& m : months) AddMonthItem(m);
  return true;
}

bool CPUBro::DeleteMonth(const CMonth& month) { return DeletePuMonth(ownerId_, personId_, month); }

bool CPUBro::EditMonth(const CMonth& month) {
  PuRec r;
  if (r.LoadFor(ownerId_, personId_, month) < 0) return false;
  CPUDlg dlg(coverage_, this);
  dlg.setWindowTitle(caption + QLatin1Char(' ') + Q(month.Format()));
  dlg.mode = r.sw;
  dlg.multiple = r.krotnosc;
  dlg.pension = r.emeryt;
  dlg.sickness = r.chorob;
  dlg.health = r.zdrow;
  dlg.fp = !r.noFp;
  dlg.noHealth = r.noZdrow;
  dlg.month = month;
  if (dlg.DoModal() != IDOK) return false;
  r.sw = static_cast<std::uint8_t>(dlg.mode);
  r.krotnosc = static_cast<std::uint8_t>(dlg.multiple);
  r.emeryt = dlg.pension;
  r.chorob = dlg.sickness;
  r.zdrow = dlg.health;
  r.noFp = !dlg.fp;
  r.noZdrow = dlg.noHealth;
  return r.Save(ownerId_, personId_, month);
}
