#include "payroll/ui/contracts/contractdlg.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "base/dates/clock.h"
#include "base/msgbox/msgbox.h"
#include "base/text/utf8.h"
#include "baseui/ui/controls/checkbox.h"
#include "baseui/ui/controls/datecombo.h"
#include "baseui/ui/controls/numeditfamily.h"
#include "baseui/ui/controls/numstatic.h"
#include "baseui/ui/dialogs/ctrlid.h"
#include "baseui/ui/helpers/qtext.h"
#include "documents/closing/monthclosing.h"
#include "firms/ui/uikit.h"
#include "payroll/records/eerec.h"
#include "payroll/ui/employees/employeecommands.h"
#include "payroll/ui/employees/pagekit.h"

namespace {

constexpr const char* kStoredFlatRateText =
    "Rachunek zapisano z podatkiem zryczałtowanym, ale wykonawca jest w okresie umowy pracownikiem "
    "płatnika, a ryczałtu od umów do 200 zł (art. 30 ust. 1 pkt 5a ustawy o PIT) nie stosuje się do "
    "umów z własnym pracownikiem.\nRachunek przeliczono według art. 41 (zaliczka według skali).";
constexpr const char* kStoredFlatRateSaveText = "\nZapisz go, aby zachować przeliczenie.";

using NumberEdit = NumEditPreset<4, 0, true, false, false>;

// The six digits of an insurance title as the mask "9999 9 9" shows them.
QString MaskedTitle(const std::string& code) {
  if (code.size() != 6) return Q(code);
  return Q(code.substr(0, 4) + " " + code.substr(4, 1) + " " + code.substr(5, 1));
}

std::string TitleDigits(const QString& text) {
  std::string out;
  for (const QChar c : text)
    if (c.isDigit()) out += static_cast<char>(c.unicode());
  return out;
}

}  // namespace

const char* const kBillWithoutDateMessage =
    "Trzeba podać datę rachunku (pole \"Data:\" rachunku): rachunek bez daty nie trafi do rachunków "
    "żadnego miesiąca. Umowę bez rachunku zapisuje się z kwotą rachunku 0,00.";

CContractDlg::CContractDlg(ContractDlgArgs args, QWidget* parent)
    : BaseDlg(kTemplateId, args.viewOnly ? 4 : 7, parent),
      args_(std::move(args)),
      source_(args_.firmId, args_.employeeId, args_.isNew ? std::vector<std::uint8_t>{} : args_.bookmark) {
  setWindowTitle(QStringLiteral("Umowa"));
  BillPerson person;
  person.employments = args_.employments;
  person.firmAccidentRate = args_.firmAccidentRate;
  person.firmAccidentFrom = args_.firmAccidentFrom;
  person.deferralAfter10January = args_.deferralAfter10January;
  EeRec ee;
  if (ee.Load(args_.firmId, args_.employeeId)) {
    person.birthDate = ee.data_urodz;
    person.male = ee.male != 0;
    if (args_.isNew) args_.record.SetFlag(contractflag::kNonResident, !ee.HasPolishCountryCode());
  }
  model_ = std::make_unique<BillModel>(person, source_);
}

CContractDlg::~CContractDlg() = default;

QWidget* CContractDlg::Control(int id) const {
  const auto it = controls_.find(id);
  return it == controls_.end() ? nullptr : it->second;
}

void CContractDlg::Place(int id, QWidget* w) {
  SetCtrlId(w, id);
  controls_[id] = w;
}

CNumEdit* CContractDlg::Amount(int id) {
  auto* e = new CNumEdit6d2(Body(), true);
  Place(id, e);
  return e;
}

CNumEdit* CContractDlg::Rate(int id) {
  auto* e = new CNumEdit2d2(Body());
  Place(id, e);
  return e;
}

CNumStatic* CContractDlg::Figure(int id) {
  auto* s = new CNumStatic(true, 2, false, Body());
  s->SetWhiteBox(true);
  Place(id, s);
  return s;
}

void CContractDlg::CreateControls() {
  auto* grid = new QGridLayout(Body());
  int row = 0;
  auto label = [&](const char* text, int r, int c, int span = 1) {
    grid->addWidget(new QLabel(QString::fromUtf8(text), Body()), r, c, 1, span);
  };
  // The designation.
  auto* kind = new QComboBox(Body());
  kind->addItems({QStringLiteral("umowa zlecenia"), QStringLiteral("umowa o dzieło")});
  Place(2377, kind);
  label("&Rodzaj:", row, 0);
  grid->addWidget(kind, row, 1, 1, 2);
  auto* title = new QLineEdit(Body());
  title->setInputMask(QStringLiteral("9999 9 9"));
  Place(2380, title);
  label("&Tytuł ub.:", row, 3);
  grid->addWidget(title, row, 4);
  auto* chooseTitle = new QPushButton(QStringLiteral("&..."), Body());
  chooseTitle->setAutoDefault(false);
  chooseTitle->setEnabled(static_cast<bool>(GetInsuranceTitleChooser()));
  Place(2381, chooseTitle);
  grid->addWidget(chooseTitle, row, 5);
  auto* atPlant = new CheckBox(QStringLiteral("Wykonywana w &zakładzie pracy"), Body());
  Place(2314, atPlant);
  grid->addWidget(atPlant, row, 6, 1, 3);
  ++row;
  auto* number = new NumberEdit(Body());
  Place(2319, number);
  label("&Numer:", row, 0);
  grid->addWidget(number, row, 1);
  auto* suffix = new QLabel(Body());
  Place(2378, suffix);
  grid->addWidget(suffix, row, 2);
  auto* place = new QLineEdit(Body());
  place->setAccessibleName(QStringLiteral("Miejsce umowy"));
  place->setMaxLength(30);
  Place(2316, place);
  label("&Miejsce:", row, 3);
  grid->addWidget(place, row, 4, 1, 2);
  // Two fields are labelled "Data:" (and two "Miejsce:"): the messages name
  // each by its own name.
  auto* docDate = new CDateCombo(Body());
  docDate->setAccessibleName(QStringLiteral("Data umowy"));
  Place(2317, docDate);
  label("&Data:", row, 6);
  grid->addWidget(docDate, row, 7);
  ++row;
  auto* from = new CDateCombo(Body());
  auto* thru = new CDateCombo(Body());
  from->setAccessibleName(QStringLiteral("Okres od"));
  thru->setAccessibleName(QStringLiteral("Okres do"));
  Place(2320, from);
  Place(2321, thru);
  label("&Okres od:", row, 0);
  grid->addWidget(from, row, 1, 1, 2);
  label("do:", row, 3);
  grid->addWidget(thru, row, 4);
  ++row;
  auto* billPlace = new QLineEdit(Body());
  billPlace->setAccessibleName(QStringLiteral("Miejsce rachunku"));
  billPlace->setMaxLength(30);
  Place(2325, billPlace);
  label("Miejsce:", row, 0);
  grid->addWidget(billPlace, row, 1, 1, 4);
  auto* billDate = new CDateCombo(Body());
  billDate->setAccessibleName(QStringLiteral("Data rachunku"));
  Place(2322, billDate);
  label("Data:", row, 6);
  grid->addWidget(billDate, row, 7);
  ++row;
  label("Przedmiot umowy:", row, 0);
  for (int id : {2326, 2327, 2328}) {
    auto* e = new QLineEdit(Body());
    e->setMaxLength(70);
    Place(id, e);
    grid->addWidget(e, row++, 1, 1, 8);
  }
  label("Kwota brutto &umowy", row, 0, 2);
  grid->addWidget(Amount(2318), row, 2);
  label("Kwota &brutto rachunku", row, 3, 2);
  grid->addWidget(Amount(2329), row, 5);
  auto* flat = new CheckBox(QStringLiteral("opodatkowana ryczałtem"), Body());
  Place(2357, flat);
  grid->addWidget(flat, row, 6, 1, 3);
  ++row;
  // The contributions: base, employer's rate and amount, employee's rate and amount.
  label("podstawa", row, 1);
  label("płatnik", row, 3);
  label("ubezpieczony", row, 5);
  ++row;
  struct ContributionRow {
    const char* text;
    int base, erRate, erAmount, eeRate, eeAmount;
  };
  const ContributionRow contributions[] = {
      {"&emerytalne", 2330, 2333, 2341, 2334, 2342}, {"rentowe", 0, 2335, 2343, 2336, 2344},
      {"c&horobowe", 2331, 0, 0, 2337, 2345},       {"wypadkowe", -2332, 2338, 2346, 0, 0},
      {"&FP", 0, 2339, 2347, 0, 0},                  {"FGŚP", 0, 2340, 2348, 0, 0},
  };
  for (const ContributionRow& c : contributions) {
    label(c.text, row, 0);
    if (c.base > 0) grid->addWidget(Amount(c.base), row, 1, 1, 2);
    if (c.base < 0) grid->addWidget(Figure(-c.base), row, 1, 1, 2);
    if (c.erRate) grid->addWidget(Rate(c.erRate), row, 3);
    if (c.erAmount) grid->addWidget(Figure(c.erAmount), row, 4);
    if (c.eeRate) grid->addWidget(Rate(c.eeRate), row, 5);
    if (c.eeAmount) grid->addWidget(Figure(c.eeAmount), row, 6);
    ++row;
  }
  label("Razem", row, 0);
  grid->addWidget(Figure(2349), row, 4);
  grid->addWidget(Figure(2350), row, 6);
  ++row;
  label("Wpłata na PPK", row, 0);
  grid->addWidget(Rate(2352), row, 3);
  grid->addWidget(Figure(2354), row, 4);
  grid->addWidget(Rate(2351), row, 5);
  grid->addWidget(Figure(2353), row, 6);
  ++row;
  label("Przychód z PPK", row, 0, 2);
  grid->addWidget(Amount(2599), row, 2);
  auto* previous = new QPushButton(QStringLiteral("wg r-ków z poprzedniego m-ca"), Body());
  previous->setAutoDefault(false);
  Place(2355, previous);
  grid->addWidget(previous, row, 3, 1, 3);
  ++row;
  label("Przychód całkowity", row, 0, 2);
  grid->addWidget(Figure(2356), row, 2);
  ++row;
  auto* costKind = new QComboBox(Body());
  costKind->addItems(
      {QStringLiteral("standardowe"), QStringLiteral("autorskie"), QStringLiteral("jak przy stosunku pracy")});
  Place(2358, costKind);
  costLabel_ = new QLabel(QStringLiteral("&Koszty uzyskania"), Body());
  grid->addWidget(costLabel_, row, 0);
  grid->addWidget(costKind, row, 1, 1, 2);
  grid->addWidget(Rate(2359), row, 3);
  grid->addWidget(Amount(2360), row, 4);
  ++row;
  label("Podstawa opodatkowania", row, 0, 2);
  grid->addWidget(Figure(2361), row, 2);
  // A non-resident's certificate of residence and the treaty's rate (PIT act
  // art. 29 ust. 2).
  auto* certificate = new CheckBox(QStringLiteral("&certyfikat rezydencji, stawka wg umowy"), Body());
  Place(2383, certificate);
  grid->addWidget(certificate, row, 3, 1, 2);
  grid->addWidget(Rate(2384), row, 5);
  ++row;
  label("Podatek należny", row, 0, 2);
  grid->addWidget(Amount(2364), row, 2);
  auto* relief = new QLabel(Body());
  Place(2382, relief);
  grid->addWidget(relief, row, 3, 1, 2);
  auto* higher = new CheckBox(QStringLiteral("wg &wyższej stawki"), Body());
  Place(2362, higher);
  grid->addWidget(higher, row, 5, 1, 2);
  ++row;
  label("Podstawa zdrowotnego", row, 0, 2);
  grid->addWidget(Figure(2365), row, 2);
  ++row;
  label("Ubezpieczenie zdrowotne", row, 0, 2);
  grid->addWidget(Rate(2366), row, 3);
  grid->addWidget(Figure(2367), row, 4);
  ++row;
  label("Zdrowotne odliczone od podatku", row, 0, 3);
  grid->addWidget(Rate(2368), row, 3);
  grid->addWidget(Figure(2369), row, 4);
  ++row;
  label("Przedłużenie terminu poboru", row, 0, 3);
  grid->addWidget(Figure(2700), row, 4);
  ++row;
  label("Zaliczka na podatek", row, 0, 3);
  grid->addWidget(Figure(2370), row, 4);
  ++row;
  for (auto [descr, amount] : {std::pair{2371, 2372}, std::pair{2373, 2374}}) {
    label("+", row, 0);
    auto* e = new QLineEdit(Body());
    e->setMaxLength(30);
    Place(descr, e);
    grid->addWidget(e, row, 1, 1, 3);
    grid->addWidget(Amount(amount), row, 4);
    ++row;
  }
  label("Ubezpieczenie zdrowotne potrącone", row, 0, 3);
  grid->addWidget(Amount(2375), row, 4);
  ++row;
  label("Do wypłaty", row, 0, 3);
  grid->addWidget(Figure(2376), row, 4);
  auto* recalc = new QPushButton(QStringLiteral("Rekalkuluj"), Body());
  recalc->setAutoDefault(false);
  Place(2379, recalc);
  grid->addWidget(recalc, row, 6, 1, 2);
}

template <typename F>
void CContractDlg::Handle(F f) {
  if (!handlersOn_) return;
  modified_ = true;
  f(*model_);
  ShowAll();
}

void CContractDlg::Connect() {
  auto date = [this](int id) { return ComboDate(static_cast<CDateCombo*>(Control(id))); };
  auto amount = [this](int id) { return EditAmount(static_cast<CNumEdit*>(Control(id))); };
  auto onDate = [&](int id, auto setter) {
    connect(static_cast<CDateCombo*>(Control(id)), &CDateCombo::dateEntered, this,
            [this, id, date, setter] { Handle([&](BillModel& m) { setter(m, date(id)); }); });
  };
  onDate(2317, [this](BillModel& m, PackedDate d) {
    m.SetContractDate(d);
    ShowNumberSuffix();
  });
  onDate(2320, [](BillModel& m, PackedDate d) { m.SetPeriodStart(d); });
  onDate(2321, [](BillModel& m, PackedDate d) { m.SetPeriodEnd(d); });
  onDate(2322, [](BillModel& m, PackedDate d) { m.SetBillDate(d); });
  auto onCheck = [&](int id, auto setter) {
    auto* box = static_cast<CheckBox*>(Control(id));
    connect(box, &QCheckBox::clicked, this, [this, box, setter] {
      Handle([&](BillModel& m) { setter(m, box->isChecked()); });
    });
  };
  onCheck(2314, [](BillModel& m, bool on) { m.SetAtEstablishment(on); });
  onCheck(2357, [](BillModel& m, bool on) { m.SetFlatRate(on); });
  onCheck(2362, [](BillModel& m, bool on) { m.SetHigherRate(on); });
  onCheck(2383, [](BillModel& m, bool on) { m.SetResidenceCertificate(on); });
  connect(static_cast<QComboBox*>(Control(2377)), &QComboBox::currentIndexChanged, this,
          [this](int i) { Handle([&](BillModel& m) { m.SetSpecificWork(i == 1); }); });
  connect(static_cast<QComboBox*>(Control(2358)), &QComboBox::currentIndexChanged, this, [this](int i) {
    Handle([&](BillModel& m) { m.SetCostKind(static_cast<ContractCostKind>(i)); });
  });
  connect(static_cast<QPushButton*>(Control(2379)), &QPushButton::clicked, this,
          [this] { Handle([](BillModel& m) { m.Recalculate(); }); });
  connect(static_cast<QPushButton*>(Control(2381)), &QPushButton::clicked, this, [this] { ChooseInsuranceTitle(); });
  connect(static_cast<QPushButton*>(Control(2355)), &QPushButton::clicked, this, [this] { PpkFromPreviousMonth(); });
  auto onAmount = [&](int id, auto setter) {
    connect(static_cast<CNumEdit*>(Control(id)), &CNumEdit::changed, this,
            [this, id, amount, setter] { Handle([&](BillModel& m) { setter(m, amount(id)); }); });
  };
  onAmount(2318, [](BillModel& m, CAmount a) { m.SetDocAmount(a); });
  onAmount(2329, [](BillModel& m, CAmount a) { m.SetBillAmount(a); });
  onAmount(2330, [](BillModel& m, CAmount a) { m.SetPensionBase(a); });
  onAmount(2331, [](BillModel& m, CAmount a) { m.SetSicknessBase(a); });
  onAmount(2599, [](BillModel& m, CAmount a) { m.SetPpkRevenue(a); });
  onAmount(2360, [](BillModel& m, CAmount a) { m.SetCost(a); });
  onAmount(2364, [](BillModel& m, CAmount a) { m.SetTaxDue(a); });
  onAmount(2372, [](BillModel& m, CAmount a) { m.SetBonus1(a); });
  onAmount(2374, [](BillModel& m, CAmount a) { m.SetBonus2(a); });
  onAmount(2375, [](BillModel& m, CAmount a) { m.SetHealthWithheld(a); });
  const std::pair<int, BillRate> rates[] = {
      {2333, BillRate::kErPension}, {2334, BillRate::kEePension}, {2335, BillRate::kErDisability},
      {2336, BillRate::kEeDisability}, {2337, BillRate::kSickness}, {2338, BillRate::kAccident},
      {2339, BillRate::kLabourFund}, {2340, BillRate::kFgsp},     {2351, BillRate::kEePpk},
      {2352, BillRate::kErPpk},      {2366, BillRate::kHealth},   {2368, BillRate::kHealthDeducted},
      {2359, BillRate::kCost},       {2384, BillRate::kTreaty},
  };
  for (auto [id, which] : rates) {
    auto* edit = static_cast<CNumEdit*>(Control(id));
    connect(edit, &CNumEdit::changed, this,
            [this, edit, which] { Handle([&](BillModel& m) { m.SetRate(which, EditRate(edit)); }); });
  }
  for (int id : {2380, 2316, 2325, 2326, 2327, 2328, 2371, 2373, 2319})
    connect(static_cast<QLineEdit*>(Control(id)), &QLineEdit::textEdited, this, [this] {
      if (handlersOn_) modified_ = true;
    });
  // A typed title stays: the bill proposes none over it any more.
  connect(static_cast<QLineEdit*>(Control(2380)), &QLineEdit::textEdited, this, [this](const QString& text) {
    if (handlersOn_) model_->SetTitle(CompleteTitleCode(TitleDigits(text)));
  });
}

bool CContractDlg::OnInitDialog() {
  BaseDlg::OnInitDialog();
  ContractRec r = args_.record;
  if (args_.isNew && r.doc_date == 0) {
    const PackedDate today = GetToday().ToPacked();
    r.doc_date = r.from_date = r.thru_date = today;
    r.bonus1_descr = "dodatek 1";
    r.bonus2_descr = "dodatek 2";
  }
  if (args_.isNew && r.number == 0) {
    EeParmsRec ep;
    ep.Clear();
    if (ep.LoadAt(args_.firmId, args_.employeeId, CMonth(PackedYear(r.from_date), PackedMonth(r.from_date))) >= 0)
      r.tytul_ub = ep.tytul_ub;
    r.number = static_cast<std::int16_t>(std::max(1, NextContractNumber(args_.firmId, r.DocMonth())));
  } else {
    loadedMonth_ = r.DocMonth();
    loadedNumber_ = r.number;
  }
  if (args_.isNew)
    model_->StartNew(r, loadedNumber_ != 0);
  else
    model_->StartExisting(r);
  const ContractRec& m = model_->Rec();
  static_cast<QLineEdit*>(Control(2380))->setText(MaskedTitle(m.tytul_ub));
  const std::pair<int, const std::string*> texts[] = {
      {2316, &m.miejsce},  {2325, &m.miejsce_rku}, {2326, &m.subject1},     {2327, &m.subject2},
      {2328, &m.subject3}, {2371, &m.bonus1_descr}, {2373, &m.bonus2_descr},
  };
  for (auto [id, text] : texts) static_cast<QLineEdit*>(Control(id))->setText(Q(*text));
  SetComboDate(static_cast<CDateCombo*>(Control(2317)), m.doc_date);
  SetComboDate(static_cast<CDateCombo*>(Control(2320)), m.from_date);
  SetComboDate(static_cast<CDateCombo*>(Control(2321)), m.thru_date);
  SetComboDate(static_cast<CDateCombo*>(Control(2322)), m.bill_date);
  ShowAll();
  if (!m.IsResident()) setWindowTitle(QStringLiteral("Umowa z nierezydentem"));
  Connect();
  handlersOn_ = true;
  modified_ = false;
  if (model_->StoredFlatRateRefused()) {
    MsgBox(std::string(kStoredFlatRateText) + (args_.viewOnly ? "" : kStoredFlatRateSaveText), MB_ICONWARNING);
    modified_ = !args_.viewOnly;
  }
  return true;
}

void CContractDlg::ShowNumberSuffix() {
  static_cast<QLabel*>(Control(2378))
      ->setText(Q(FormatContractNumberSuffix(ComboDate(static_cast<CDateCombo*>(Control(2317))))));
}

void CContractDlg::ShowAll() {
  const bool was = handlersOn_;
  handlersOn_ = false;
  const ContractRec& r = model_->Rec();
  const ContractCalc c = model_->Calc();
  const BillVisibility& v = model_->Visible();
  static_cast<QComboBox*>(Control(2377))->setCurrentIndex(r.HasFlag(contractflag::kDzielo) ? 1 : 0);
  static_cast<QComboBox*>(Control(2358))->setCurrentIndex(static_cast<int>(r.CostKind()));
  static_cast<CheckBox*>(Control(2314))->setChecked(r.HasFlag(contractflag::kWZakladzie));
  static_cast<CheckBox*>(Control(2357))->setChecked(r.IsFlatRate());
  static_cast<CheckBox*>(Control(2362))->setChecked(r.HasFlag(contractflag::kWyzszaStawka));
  static_cast<CNumEdit*>(Control(2319))->SetAmount(CAmount::FromParts(r.number, 0));
  const std::pair<int, CAmount> amounts[] = {
      {2318, r.doc_amt}, {2329, r.bill_amt}, {2330, r.podst_emeryt}, {2331, r.podst_chorob},
      {2599, r.er_ppk},  {2360, r.cost},     {2364, r.tax_due},      {2372, r.bonus1},
      {2374, r.bonus2},  {2375, r.zdrow_potrac},
  };
  for (auto [id, a] : amounts) static_cast<CNumEdit*>(Control(id))->SetAmount(a);
  const std::pair<int, CRatio> rates[] = {
      {2333, r.rt_er_emeryt}, {2334, r.rt_ee_emeryt}, {2335, r.rt_er_rent}, {2336, r.rt_ee_rent},
      {2337, r.rt_chorob},    {2338, r.rt_wypad},     {2339, r.rt_fp},      {2340, r.rt_fgsp},
      {2351, r.rt_ee_ppk},    {2352, r.rt_er_ppk},    {2366, r.rt_zdrow},   {2368, r.rt_zdrow_odl},
      {2359, r.rt_cost},      {2384, r.rt_umowa},
  };
  for (auto [id, rate] : rates) static_cast<CNumEdit*>(Control(id))->SetShort(rate.GetValue());
  static_cast<CheckBox*>(Control(2383))->setChecked(r.HasResidenceCertificate());
  Control(2383)->setVisible(v.residenceCertificate);
  Control(2384)->setVisible(v.treatyRate);
  const std::pair<int, CAmount> figures[] = {
      {2332, r.bill_amt},         {2341, c.er_pension},    {2342, c.ee_pension},      {2343, c.er_disability},
      {2344, c.ee_disability},    {2345, c.sickness},      {2346, c.accident},        {2347, c.labour_fund},
      {2348, c.fgsp},             {2349, c.EmployerTotal()}, {2350, c.EmployeeTotal()}, {2353, c.ee_ppk},
      {2354, c.er_ppk},           {2356, c.revenue},       {2361, c.tax_base},        {2365, c.health_base},
      {2367, c.health},           {2369, c.health_deducted}, {2700, r.cut2022},       {2370, c.advance},
      {2376, c.net_pay},
  };
  for (auto [id, a] : figures) static_cast<CNumStatic*>(Control(id))->SetAmount(a);
  Control(2357)->setVisible(v.flatRate);
  Control(2357)->setEnabled(v.flatRateEnabled);
  Control(2337)->setEnabled(v.sicknessRate);
  Control(2314)->setEnabled(v.atEstablishment);
  if (model_->TitleProposed()) static_cast<QLineEdit*>(Control(2380))->setText(MaskedTitle(r.tytul_ub));
  Control(2358)->setVisible(v.costKind);
  Control(2359)->setVisible(v.costRate);
  Control(2360)->setVisible(v.cost);
  // "Koszty uzyskania" names the first of its fields shown and goes with the
  // last of them (a flat-rate contract has no costs).
  QWidget* costField = nullptr;
  for (int id : {2358, 2359, 2360})
    if (!costField && !Control(id)->isHidden()) costField = Control(id);
  if (costField) costLabel_->setBuddy(costField);
  costLabel_->setVisible(costField != nullptr);
  Control(2362)->setVisible(v.higherRate);
  Control(2368)->setVisible(v.deductedHealthRate);
  static_cast<QLabel*>(Control(2382))->setText(Q(v.reliefLabel));
  Control(2382)->setVisible(!v.reliefLabel.empty());
  ShowNumberSuffix();
  handlersOn_ = was;
}

void CContractDlg::ChooseInsuranceTitle() {
  const InsuranceTitleChooser& chooser = GetInsuranceTitleChooser();
  if (!chooser) return;
  auto* edit = static_cast<QLineEdit*>(Control(2380));
  std::string code = TitleDigits(edit->text());
  if (!chooser(this, PackedYear(model_->Rec().from_date), code)) return;
  edit->setText(MaskedTitle(code));
  model_->SetTitle(code);
  modified_ = true;
}

void CContractDlg::PpkFromPreviousMonth() {
  const PackedDate bill = model_->Rec().bill_date;
  if (bill == 0) {
    MsgBox("Trzeba najpierw podać datę rachunku, bo bez tego nie wiadomo który miesiąc jest poprzedni");
    return;
  }
  CAmount sum;
  if (!PreviousMonthPpkRevenue(args_.firmId, args_.employeeId, bill, sum)) return;
  Handle([&](BillModel& m) { m.SetPpkRevenue(sum); });
}

bool CContractDlg::Validate() {
  auto combo = [this](int id) { return static_cast<CDateCombo*>(Control(id)); };
  // "Niepoprawna data" with the field's name: the dialog has two "Data:".
  for (int id : {2317, 2320, 2321, 2322}) {
    if ((id != 2322 && combo(id)->IsEmpty()) || !combo(id)->IsValid()) {
      MsgBox(S(combo(id)->WrongDateText()));
      FocusField(combo(id));
      return false;
    }
  }
  // A bill without its date belongs to no month: no list, PIT-4 or DRA
  // would take it.
  if (combo(2322)->IsEmpty() && !model_->Rec().bill_amt.IsZero()) {
    MsgBox(kBillWithoutDateMessage, MB_OK | MB_ICONEXCLAMATION);
    FocusField(combo(2322));
    return false;
  }
  // What the store refuses, said here as the field's own message.
  ContractRec typed = Collect();
  typed.from_date = ComboDate(combo(2320));
  typed.thru_date = ComboDate(combo(2321));
  typed.bill_date = ComboDate(combo(2322));
  if (const BillFault fault = CheckBillForSaving(typed); !fault.message.empty()) {
    FocusField(Control(fault.control));
    MsgBox(fault.message);
    return false;
  }
  const PackedDate bill = ComboDate(combo(2322));
  if (bill != 0 && FirstClosedPayrollMonth(args_.firmId, bill, bill) != 0) {
    FocusField(combo(2322));
    MsgBox("Nie można wystawić rachunku w zamkniętym miesiącu");
    return false;
  }
  if (model_->Rec().IsFlatRate() && model_->EmployedInPeriod() &&
      MsgBox("W okresie umowy pracownik ma również umowę o pracę.\nCzy opodatkowanie na pewno ma być ryczałtowe?",
             MB_YESNO | MB_ICONQUESTION) != IDYES) {
    FocusField(Control(2357));
    return false;
  }
  return true;
}

ContractRec CContractDlg::Collect() const {
  ContractRec r = model_->Rec();
  auto text = [this](int id, std::size_t width) {
    return CutToChars(S(static_cast<QLineEdit*>(Control(id))->text()), width);
  };
  r.tytul_ub = CompleteTitleCode(TitleDigits(static_cast<QLineEdit*>(Control(2380))->text()));
  r.miejsce = text(2316, 30);
  r.miejsce_rku = text(2325, 30);
  r.subject1 = text(2326, 70);
  r.subject2 = text(2327, 70);
  r.subject3 = text(2328, 70);
  r.bonus1_descr = text(2371, 30);
  r.bonus2_descr = text(2373, 30);
  r.number = static_cast<std::int16_t>(EditWhole(static_cast<CNumEdit*>(Control(2319))));
  r.doc_date = ComboDate(static_cast<CDateCombo*>(Control(2317)));
  return r;
}

void CContractDlg::OnOK() {
  if (args_.viewOnly) return;
  if (!Validate()) return;
  ContractRec r = Collect();
  ContractSaveRequest q;
  q.firmId = args_.firmId;
  q.employeeId = args_.employeeId;
  q.surname = args_.surname;
  q.firstName = args_.firstName;
  q.bookmark = args_.isNew ? std::vector<std::uint8_t>{} : args_.bookmark;
  q.loadedMonth = loadedMonth_;
  q.loadedNumber = loadedNumber_;
  q.yearSumsDate = model_->ParametersDate();
  q.yearSums = model_->YearSums();
  q.deferralAfter10January = args_.deferralAfter10January;
  switch (SaveContract(q, r, &saved_)) {
    case ContractSaveResult::kSaved:
      EndDialog(IDOK);
      return;
    case ContractSaveResult::kSumsChanged:
      // Stored meanwhile by another workstation or window: the figures are
      // shown again before anything is kept.
      MsgBox(
          "Listy płac lub inne rachunki tej osoby w roku zmieniły się od otwarcia rachunku. "
          "Składki i podatek przeliczono na nowo; sprawdź je i zapisz rachunek ponownie.",
          MB_OK | MB_ICONEXCLAMATION);
      model_->ReloadYearSums();
      modified_ = true;
      ShowAll();
      return;
    case ContractSaveResult::kRefused: {
      auto* number = static_cast<CNumEdit*>(Control(2319));
      if (!args_.isNew) number->SetAmount(CAmount::FromParts(loadedNumber_, 0));
      FocusField(number);
      return;
    }
    case ContractSaveResult::kFailed:
      return;
  }
}

void CContractDlg::OnCancel() {
  if (modified_ && !args_.viewOnly) {
    const int answer = MsgBoxId(61218, MB_YESNOCANCEL | MB_ICONQUESTION);
    if (answer == IDCANCEL) return;
    if (answer == IDYES) {
      OnOK();
      return;
    }
  }
  BaseDlg::OnCancel();
}
