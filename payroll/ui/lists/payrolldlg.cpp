#include "payroll/ui/lists/payrolldlg.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "bank/ui/transfers/przelewdlg.h"
#include "base/msgbox/msgbox.h"
#include "baseui/ui/controls/checkbox.h"
#include "baseui/ui/controls/maskedit.h"
#include "baseui/ui/controls/monthcombo.h"
#include "baseui/ui/controls/numeditfamily.h"
#include "baseui/ui/controls/pushbtn.h"
#include "baseui/ui/dialogs/codelookup.h"
#include "baseui/ui/dialogs/ctrlid.h"
#include "baseui/ui/dialogs/notedlg.h"
#include "baseui/ui/helpers/qtext.h"
#include "payroll/lists/payrolllist.h"
#include "payroll/records/eeparms.h"
#include "payroll/ui/employees/employeecommands.h"

namespace {

using C = PayrollEntryEdit::Contribution;

QString AmountText(const CAmount& a, bool showZero) { return Q(a.FormatEx(true, 2, showZero, false, true)); }

QLabel* AddLabel(QGridLayout* grid, const char* text, int row, int column, QWidget* parent) {
  auto* label = new QLabel(QString::fromUtf8(text), parent);
  grid->addWidget(label, row, column);
  return label;
}

// The widths of the numeric fields: a rate of 2 digits, an amount of 6.
void Narrow(QWidget* w, bool rate) {
  w->setMaximumWidth(
      w->fontMetrics().horizontalAdvance(rate ? QStringLiteral("000,00") : QStringLiteral("000 000,00")) + 24);
}

QGridLayout* Group(QVBoxLayout* column, const char* title, QWidget* parent) {
  auto* box = new QGroupBox(QString::fromUtf8(title), parent);
  auto* grid = new QGridLayout(box);
  grid->setVerticalSpacing(2);
  column->addWidget(box);
  return grid;
}

}  // namespace

CPayrollDlg::CPayrollDlg(const std::string& title, const PayrollEntry& row, const PayrollInputs& in, bool benefits,
                         bool closed, std::int32_t firmId, const std::string& listTitle, QWidget* parent)
    : BaseDlg(kTemplateId, closed ? kBarHelp : 7, parent),
      edit_(row, in, benefits, closed),
      firmId_(firmId),
      title_(title),
      listTitle_(listTitle) {
  setWindowTitle(Q(title));
}

CNumEdit* CPayrollDlg::Amount(QGridLayout* grid, int row, int column, int id, CAmount PayrollEntry::*member,
                              OnChange onChange) {
  auto* e = new CNumEdit6d2(Body());
  Narrow(e, false);
  SetCtrlId(e, id);
  grid->addWidget(e, row, column);
  amounts_.emplace_back(e, member);
  connect(e, &CNumEdit::changed, this, [this, e, member, onChange] {
    if (filling_) return;
    edit_.Row().*member = e->GetAmount();
    Changed(onChange);
  });
  return e;
}

CNumEdit* CPayrollDlg::Rate(QGridLayout* grid, int row, int column, int id, CRatio PayrollEntry::*member,
                            OnChange onChange) {
  auto* e = new CNumEdit2d2(Body(), false);
  Narrow(e, true);
  SetCtrlId(e, id);
  grid->addWidget(e, row, column);
  grid->addWidget(new QLabel(QStringLiteral("%"), Body()), row, column + 1);
  rates_.emplace_back(e, member);
  connect(e, &CNumEdit::changed, this, [this, e, member, onChange] {
    if (filling_) return;
    const std::int16_t v = e->GetShort();
    edit_.Row().*member = CRatio(v == -32768 ? 0 : v);
    Changed(onChange);
  });
  return e;
}

void CPayrollDlg::Figure(QGridLayout* grid, int row, int column, int id, std::function<CAmount()> value,
                         bool showZero) {
  auto* label = new QLabel(Body());
  SetCtrlId(label, id);
  label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  label->setFrameShape(QFrame::StyledPanel);
  grid->addWidget(label, row, column);
  figures_.push_back({label, std::move(value), showZero});
}

QLineEdit* CPayrollDlg::Text(QGridLayout* grid, int row, int column, int id, std::string PayrollEntry::*member,
                             int maxLength) {
  auto* e = new QLineEdit(Body());
  SetCtrlId(e, id);
  e->setMaxLength(maxLength);
  if (maxLength <= 3) e->setMaximumWidth(e->fontMetrics().horizontalAdvance(QStringLiteral("WWWW")) + 8);
  grid->addWidget(e, row, column);
  texts_.emplace_back(e, member);
  connect(e, &QLineEdit::textEdited, this, [this] { modified_ = true; });
  return e;
}

void CPayrollDlg::CodeButton(QGridLayout* grid, int row, int column, int id, QLineEdit* code, const char* dictionary) {
  auto* b = new PushBtn(QStringLiteral("..."), Body());
  SetCtrlId(b, id);
  b->setAutoDefault(false);
  grid->addWidget(b, row, column);
  connect(b, &QPushButton::clicked, this, [this, code, dictionary] {
    std::string value = S(code->text());
    if (!ChooseCode(dictionary, code->maxLength(), value, nullptr, false)) return;
    code->setText(Q(value));
    modified_ = true;
  });
}

namespace {

// How an addition enters the sickness-benefit basis, as the combo offers it.
constexpr std::pair<const char*, BasisKind> kBasisKinds[] = {
    {"zmienny", BasisKind::kVariable},           {"stały", BasisKind::kFixed},
    {"kwartalny", BasisKind::kQuarterly},        {"półroczny", BasisKind::kHalfYearly},
    {"roczny", BasisKind::kYearly},              {"zachowany w chorobie", BasisKind::kKept},
};

}  // namespace

void CPayrollDlg::BasisKindControls(QGridLayout* grid, int row, int i) {
  const auto k = static_cast<std::size_t>(i);
  auto* kind = new QComboBox(Body());
  SetCtrlId(kind, 2707 + i);
  kind->setToolTip(QStringLiteral("Jak składnik wchodzi do podstawy wymiaru zasiłku chorobowego"));
  for (const auto& [text, value] : kBasisKinds) kind->addItem(Q(text), static_cast<int>(value));
  auto* period = new CMonthCombo(Body());
  SetCtrlId(period, 2711 + i);
  period->setToolTip(QStringLiteral("Ostatni miesiąc okresu, za który składnik przysługuje"));
  grid->addWidget(kind, row, 4);
  grid->addWidget(period, row, 5);
  basisKinds_.push_back(kind);
  basisPeriods_.push_back(period);
  const auto showPeriod = [this, period, k] {
    const int end = edit_.Row().bonus_okres[k];
    period->setEnabled(end != 0 && !edit_.IsClosed());
    if (end == 0)
      period->setEditText(QString());
    else
      period->SetMonth(CMonth(end / 12, end % 12 + 1));
  };
  const int stored = kind->findData(static_cast<int>(edit_.Row().bonus_rodz[k]));
  kind->setCurrentIndex(stored < 0 ? 0 : stored);
  showPeriod();
  connect(kind, &QComboBox::currentIndexChanged, this, [this, kind, k, showPeriod](int index) {
    PayrollEntry& e = edit_.Row();
    const auto value = static_cast<std::uint8_t>(kind->itemData(index).toInt());
    // A period of another length starts at the latest one the list is for.
    if (BasisPeriodMonths(value) != BasisPeriodMonths(e.bonus_rodz[k]) || e.bonus_okres[k] == 0)
      e.bonus_okres[k] = static_cast<std::int16_t>(DefaultBasisPeriodEnd(value, edit_.Inputs().months.list));
    e.bonus_rodz[k] = value;
    showPeriod();
    modified_ = true;
  });
  connect(period, &QComboBox::editTextChanged, this, [this, period, k] {
    if (!period->isEnabled() || period->IsEmpty() || !period->IsValid()) return;
    const CMonth month = period->GetMonth();
    if (month.IsNull()) return;
    edit_.Row().bonus_okres[k] = static_cast<std::int16_t>(month.year() * 12 + month.month() - 1);
    modified_ = true;
  });
}

void CPayrollDlg::CreateControls() {
  auto* outer = new QHBoxLayout(Body());
  auto* left = new QVBoxLayout;
  auto* right = new QVBoxLayout;
  outer->addLayout(left);
  outer->addLayout(right);
  PayrollEntryEdit& m = edit_;
  auto run = [&m](void (PayrollEntryEdit::*f)()) { return OnChange([&m, f] { (m.*f)(); }); };
  // A line of a caption and a typed amount, or one of a caption and a figure
  // shown; both give the caption.
  const auto typed = [&](QGridLayout* grid, int& row, const char* label, int id, CAmount PayrollEntry::*member,
                         void (PayrollEntryEdit::*changed)()) {
    QLabel* caption = AddLabel(grid, label, row, 0, Body());
    Amount(grid, row++, 1, id, member, run(changed));
    return caption;
  };
  const auto shown = [&](QGridLayout* grid, int& row, const char* label, int id, std::function<CAmount()> value,
                         bool showZero) {
    QLabel* caption = AddLabel(grid, label, row, 0, Body());
    Figure(grid, row++, 1, id, std::move(value), showZero);
    return caption;
  };

  // Pay components.
  QGridLayout* g = Group(left, "Składniki wynagrodzenia", Body());
  struct Component {
    const char* label;
    int amount, code, button;
    CAmount PayrollEntry::*value;
    std::string PayrollEntry::*codeValue;
  } const components[] = {
      {"Wynagrodzenie podstawowe brutto", 2625, 2626, 2627, &PayrollEntry::basic_salary, &PayrollEntry::pay_code},
      {"Wynagrodzenie &urlopowe", 2628, 2629, 2630, &PayrollEntry::urlopowe, &PayrollEntry::urlopowe_code},
      {"&Premia brutto", 2631, 2632, 2633, &PayrollEntry::premia_brutto, &PayrollEntry::premia_code},
  };
  int r = 0;
  for (const Component& c : components) {
    AddLabel(g, c.label, r, 0, Body())
        ->setBuddy(Amount(g, r, 1, c.amount, c.value, run(&PayrollEntryEdit::ComponentChanged)));
    CodeButton(g, r, 3, c.button, Text(g, r, 2, c.code, c.codeValue, 2), "PAY");
    ++r;
  }
  for (int i = 0; i < 4; ++i, ++r) {
    const int id = 2634 + 4 * i;
    const auto k = static_cast<std::size_t>(i);
    auto* line = new QHBoxLayout;
    line->addWidget(new QLabel(QStringLiteral("+"), Body()));
    auto* descr = new QLineEdit(Body());
    SetCtrlId(descr, id);
    descr->setMaxLength(30);
    descr->setText(Q(m.Row().bonus_descr[k]));
    connect(descr, &QLineEdit::textEdited, this, [this, k](const QString& t) {
      edit_.Row().bonus_descr[k] = S(t);
      modified_ = true;
    });
    line->addWidget(descr);
    g->addLayout(line, r, 0);
    auto* amount = new CNumEdit6d2(Body());
    Narrow(amount, false);
    SetCtrlId(amount, id + 1);
    bonusAmounts_[k] = amount;
    g->addWidget(amount, r, 1);
    connect(amount, &CNumEdit::changed, this, [this, amount, k] {
      if (filling_) return;
      edit_.Row().bonus[k] = amount->GetAmount();
      Changed([this] { edit_.ComponentChanged(); });
    });
    auto* code = new QLineEdit(Body());
    SetCtrlId(code, id + 2);
    code->setMaxLength(2);
    code->setMaximumWidth(code->fontMetrics().horizontalAdvance(QStringLiteral("WWWW")) + 8);
    code->setText(Q(m.Row().bonus_code[k]));
    connect(code, &QLineEdit::textChanged, this, [this, k, code](const QString& t) {
      edit_.Row().bonus_code[k] = S(t);
      if (code->isModified()) modified_ = true;
    });
    g->addWidget(code, r, 2);
    CodeButton(g, r, 3, id + 3, code, "PAY");
    BasisKindControls(g, r, i);
  }
  {
    auto* line = new QHBoxLayout;
    line->addWidget(new QLabel(QStringLiteral("+"), Body()));
    auto* descr = new QLineEdit(Body());
    SetCtrlId(descr, 2650);
    descr->setMaxLength(30);
    texts_.emplace_back(descr, &PayrollEntry::poza_zus_descr);
    connect(descr, &QLineEdit::textEdited, this, [this] { modified_ = true; });
    line->addWidget(descr);
    g->addLayout(line, r, 0);
    Amount(g, r++, 1, 2651, &PayrollEntry::poza_zus, run(&PayrollEntryEdit::OutsideZusChanged));
  }
  AddLabel(g, "Wynagrodzenie &chorobowe", r, 0, Body())
      ->setBuddy(Amount(g, r, 1, 2652, &PayrollEntry::sick_pay, run(&PayrollEntryEdit::SickPayChanged)));
  ++r;
  AddLabel(g, "&Zasiłki ZUS", r, 0, Body())
      ->setBuddy(Amount(g, r, 1, 2653, &PayrollEntry::zasilki_zus, run(&PayrollEntryEdit::BenefitsChanged)));
  ++r;
  AddLabel(g, "w tym macierzyński", r, 0, Body())
      ->setBuddy(
          Amount(g, r, 1, 2704, &PayrollEntry::zasilki_macierz, run(&PayrollEntryEdit::MaternityBenefitChanged)));
  ++r;
  benefitNotice_ = new QLabel(Body());
  SetCtrlId(benefitNotice_, 2705);
  benefitNotice_->setWordWrap(true);
  g->addWidget(benefitNotice_, r++, 0, 1, 4);
  deductionNotice_ = new QLabel(Body());
  SetCtrlId(deductionNotice_, 2706);
  deductionNotice_->setWordWrap(true);
  g->addWidget(deductionNotice_, r++, 0, 1, 4);
  shown(g, r, "Razem składniki wynagrodzenia", 2654, [&m] { return m.Row().gross; }, true);

  // ZUS bases.
  g = Group(left, "Podstawy składek ZUS", Body());
  AddLabel(g, "poprz. m-ce", 0, 1, Body());
  AddLabel(g, "ten miesiąc", 0, 2, Body());
  AddLabel(g, "u innego płatnika", 1, 0, Body());
  Figure(
      g, 1, 1, 2619, [&m] { return m.Inputs().prior.inna; }, false);
  Amount(g, 1, 2, 2618, &PayrollEntry::podst_zus_inna, run(&PayrollEntryEdit::OtherPayerBaseChanged));
  AddLabel(g, "u tego płatnika", 2, 0, Body());
  Figure(
      g, 2, 1, 2621, [&m] { return m.Inputs().prior.zus; }, false);
  Amount(g, 2, 2, 2620, &PayrollEntry::podst_zus, run(&PayrollEntryEdit::ZusBaseChanged));
  AddLabel(g, "emerytalna i rentowa", 3, 0, Body());
  Amount(g, 3, 2, 2622, &PayrollEntry::podst_emeryt, run(&PayrollEntryEdit::PensionBaseChanged));

  // Contributions: the employee's side in columns 1 to 3, the employer's in 4 to 6.
  g = Group(left, "Składki", Body());
  AddLabel(g, "pracownik", 0, 1, Body());
  AddLabel(g, "pracodawca", 0, 4, Body());
  struct Side {
    int rate, amount;
    C which;
  };
  struct Line {
    const char* label;
    Side ee, er;  // rate 0: no such side
  } const lines[] = {
      {"&emerytalne", {2600, 2602, C::kEePension}, {2601, 2603, C::kErPension}},
      {"&rentowe", {2604, 2606, C::kEeDisability}, {2605, 2607, C::kErDisability}},
      {"c&horobowe", {2608, 2609, C::kSickness}, {0, 0, C::kSickness}},
      {"&wypadkowe", {0, 0, C::kAccident}, {2610, 2611, C::kAccident}},
      {"&FP", {0, 0, C::kFp}, {2612, 2613, C::kFp}},
      {"FGŚP", {0, 0, C::kFgsp}, {2614, 2615, C::kFgsp}},
      {"PP&K", {2696, 2698, C::kEePpk}, {2697, 2699, C::kErPpk}},
  };
  r = 1;
  for (const Line& l : lines) {
    QLabel* label = AddLabel(g, l.label, r, 0, Body());
    for (int side = 0; side < 2; ++side) {
      const Side& s = side == 0 ? l.ee : l.er;
      if (s.rate == 0) continue;
      const C which = s.which;
      const int column = 1 + 3 * side;
      auto* rate = new CNumEdit2d2(Body(), false);
      Narrow(rate, true);
      SetCtrlId(rate, s.rate);
      g->addWidget(rate, r, column);
      g->addWidget(new QLabel(QStringLiteral("%"), Body()), r, column + 1);
      auto* amount = new CNumEdit6d2(Body());
      Narrow(amount, false);
      SetCtrlId(amount, s.amount);
      g->addWidget(amount, r, column + 2);
      if (side == 0 || l.ee.rate == 0) label->setBuddy(rate);
      connect(rate, &CNumEdit::changed, this, [this, rate, which] {
        if (filling_) return;
        const std::int16_t v = rate->GetShort();
        edit_.RateOf(which) = CRatio(v == -32768 ? 0 : v);
        Changed([this, which] { edit_.RateChanged(which); });
      });
      connect(amount, &CNumEdit::changed, this, [this, amount, which] {
        if (filling_) return;
        edit_.AmountOf(which) = amount->GetAmount();
        Changed([this, which] { edit_.AmountChanged(which); });
      });
      contributionRates_.emplace_back(rate, which);
      contributionAmounts_.emplace_back(amount, which);
    }
    ++r;
  }
  AddLabel(g, "Razem", r, 0, Body());
  Figure(
      g, r, 3, 2616, [&m] { return m.EmployeeContributions(); }, true);
  Figure(
      g, r, 6, 2617, [&m] { return m.EmployerContributions(); }, true);
  left->addStretch(1);

  // Income and tax.
  g = Group(right, "Dochód i podatek", Body());
  r = 0;
  typed(g, r, "Podstawa zdrowotnego", 2655, &PayrollEntry::podst_zdrow, &PayrollEntryEdit::HealthBaseChanged);
  typed(g, r, "Przychód z PPK", 2599, &PayrollEntry::dochod1, &PayrollEntryEdit::PpkIncomeChanged);
  shown(g, r, "Przychód po odliczeniu składek", 2656, [&m] { return m.Row().income; }, true);
  shown(g, r, "Ulga dla klasy średniej", 2902, [&m] { return m.Row().kl_sr; }, false);
  typed(g, r, "Koszty uzyskania", 2657, &PayrollEntry::cost, &PayrollEntryEdit::CostChanged);
  shown(g, r, "Dochód po odliczeniu składek", 2658, [&m] { return m.Row().tax_base; }, true);
  shown(g, r, "Dochód za poprzednie miesiące: opodatkowany", 2660, [&m] { return m.Inputs().prior.taxed; }, false);
  shown(g, r, "zwolniony", 2659, [&m] { return m.Inputs().prior.exempt; }, false)
      ->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  taxFree_ = new CheckBox(QStringLiteral("nie&opodatkowany"), true, Body());
  SetCtrlId(taxFree_, 2686);
  otherSources_ = new CheckBox(QStringLiteral("&Inne źródła przychodów"), true, Body());
  SetCtrlId(otherSources_, 2687);
  g->addWidget(taxFree_, r, 0);
  g->addWidget(otherSources_, r++, 1, 1, 3);
  connect(taxFree_, &QCheckBox::clicked, this, [this](bool on) {
    edit_.Row().tax_free = on;
    modified_ = true;
    edit_.TaxFreeChanged();
    ShowValues();
    ShowEnabled();
  });
  connect(otherSources_, &QCheckBox::clicked, this, [this](bool on) {
    edit_.Row().other_src = on;
    modified_ = true;
  });
  SetCtrlId(typed(g, r, "Podatek należny", 2661, &PayrollEntry::tax_due, &PayrollEntryEdit::TaxDueChanged), 2695);
  AddLabel(g, "Składka zdrowotnego", r, 0, Body());
  Rate(g, r, 2, 2662, &PayrollEntry::rt_zdrow, run(&PayrollEntryEdit::HealthRateChanged));
  Amount(g, r++, 1, 2663, &PayrollEntry::zdrow, run(&PayrollEntryEdit::HealthAmountChanged));
  AddLabel(g, "Zdrowotne odliczone", r, 0, Body());
  Rate(g, r, 2, 2664, &PayrollEntry::rt_zdrow_odl, run(&PayrollEntryEdit::HealthDeductionRateChanged));
  Amount(g, r++, 1, 2665, &PayrollEntry::zdrow_odl, run(&PayrollEntryEdit::HealthDeductionAmountChanged));
  shown(g, r, "Przedłużenie terminu poboru", 2700, [&m] { return m.Row().cut2022; }, false);
  if (m.ShowsEarlierDeferrals())
    shown(g, r, "Przedłużenia terminów poboru\nz poprzednich miesięcy", 2701, [&m] { return m.Inputs().prior.def; },
          false);
  const std::pair<const char*, std::pair<int, CAmount PayrollEntry::*>> advance[] = {
      {"Zaliczka na podatek", {2666, &PayrollEntry::zal}},
      {"Obniżka zaliczki", {2667, &PayrollEntry::obniz_zal}},
      {"Podwyżka zaliczki", {2668, &PayrollEntry::podwyz_zal}},
      {"Zwrot nadpłaty", {2669, &PayrollEntry::zwrot}},
  };
  for (const auto& [label, field] : advance)
    typed(g, r, label, field.first, field.second, &PayrollEntryEdit::PaymentInputChanged);

  // Deductions, allowances and the payment.
  g = Group(right, "Potrącenia i dodatki", Body());
  r = 0;
  const std::pair<int, std::pair<std::string PayrollEntry::*, CAmount PayrollEntry::*>> free[] = {
      {2670, {&PayrollEntry::dodatek1_descr, &PayrollEntry::dodatek1}},
      {2672, {&PayrollEntry::dodatek2_descr, &PayrollEntry::dodatek2}},
  };
  for (const auto& [id, field] : free) {
    Text(g, r, 0, id, field.first, 30);
    Amount(g, r++, 1, id + 1, field.second, run(&PayrollEntryEdit::PaymentInputChanged));
  }
  AddLabel(g, "Na związki zawodowe", r, 0, Body());
  Rate(g, r, 2, 2702, &PayrollEntry::unions_rt, run(&PayrollEntryEdit::UnionRateChanged));
  Amount(g, r++, 1, 2703, &PayrollEntry::unions, run(&PayrollEntryEdit::UnionAmountChanged));
  familyLabel_ =
      typed(g, r, "Zasiłek rodzinny", 2623, &PayrollEntry::zasil_rodzin, &PayrollEntryEdit::PaymentInputChanged);
  SetCtrlId(familyLabel_, 2691);
  careLabel_ =
      typed(g, r, "Zasiłek pielęgnacyjny", 2624, &PayrollEntry::zasil_pieleg, &PayrollEntryEdit::PaymentInputChanged);
  SetCtrlId(careLabel_, 2692);
  shown(g, r, "Zdrowotne potrącone", 2674, [&m] { return m.Row().zdrow_potrac; }, true);
  shown(g, r, "Do wypłaty", 2675, [&m] { return m.Row().payment; }, true);

  // The person.
  g = Group(right, "Dane osoby", Body());
  r = 0;
  QLabel* titleLabel = AddLabel(g, "Kod &tytułu ubezpieczenia:", r, 0, Body());
  insuranceTitle_ = new CMaskEdit(QStringLiteral("9999 9 9"), Body());
  SetCtrlId(insuranceTitle_, 2676);
  titleLabel->setBuddy(insuranceTitle_);
  g->addWidget(insuranceTitle_, r, 1);
  auto* pickTitle = new PushBtn(QStringLiteral("&..."), Body());
  SetCtrlId(pickTitle, 2677);
  pickTitle->setAutoDefault(false);
  pickTitle->setEnabled(static_cast<bool>(GetInsuranceTitleChooser()));
  g->addWidget(pickTitle, r++, 2);
  connect(pickTitle, &QPushButton::clicked, this, [this] {
    std::string code = S(insuranceTitle_->GetText());
    if (!GetInsuranceTitleChooser()(this, edit_.Inputs().months.list / 12, code)) return;
    insuranceTitle_->SetText(Q(code));
    modified_ = true;
  });
  AddLabel(g, "&Grupa:", r, 0, Body())->setBuddy(Text(g, r, 1, 2685, &PayrollEntry::grp, 1));
  ++r;
  QLineEdit* nfz = Text(g, r, 1, 2693, &PayrollEntry::oddz_nfz, 3);
  AddLabel(g, "Oddział NFZ", r, 0, Body())->setBuddy(nfz);
  CodeButton(g, r++, 2, 2694, nfz, "NFZ");
  internship_ = new CheckBox(QStringLiteral("Praktyka absolwencka lub staż uczniowski"), true, Body());
  SetCtrlId(internship_, 2300);
  g->addWidget(internship_, r++, 0, 1, 3);
  connect(internship_, &QCheckBox::clicked, this, [this](bool on) {
    edit_.Row().staz = on;
    modified_ = true;
  });
  const PayrollEntry& e = m.Row();
  const bool basic = !e.additional;
  const std::pair<const char*, std::string> counts[] = {
      {"Wymiar czasu pracy", basic ? m.WorkingTimeText() : std::string()},
      {"Dni przepracowane w miesiącu", basic ? m.WorkedDaysText() : std::string()},
      {"Dni na zwolnieniach w miesiącu", basic ? std::to_string(e.dni_zwolnien) : std::string()},
      {"Dni na zwolnieniach do okresu", basic ? std::to_string(e.dni_do_okresu) : std::string()},
      {"Dni rozliczone przez pracodawcę w miesiącu", basic ? std::to_string(e.dni_rozliczone) : std::string()},
      {"Dni pozostałe do rozliczenia przez pracodawcę", basic ? std::to_string(e.dni_pozostale) : std::string()},
      {"Dni urlopu wypoczynkowego", basic ? std::to_string(e.dni_urlopu) : std::string()},
  };
  int id = 2678;
  for (const auto& [label, text] : counts) {
    AddLabel(g, label, r, 0, Body());
    auto* value = new QLabel(Q(text), Body());
    SetCtrlId(value, id++);
    value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    g->addWidget(value, r++, 1);
  }
  auto* buttons = new QHBoxLayout;
  auto* notes = new PushBtn(QStringLiteral("Ad&notacje..."), Body());
  SetCtrlId(notes, 2690);
  auto* transfer = new PushBtn(QStringLiteral("Prze&lew..."), Body());
  SetCtrlId(transfer, 2689);
  for (PushBtn* b : {notes, transfer}) {
    b->setAutoDefault(false);
    buttons->addWidget(b);
  }
  buttons->addStretch(1);
  g->addLayout(buttons, r, 0, 1, 3);
  connect(notes, &QPushButton::clicked, this, [this] { EditNotes(); });
  connect(transfer, &QPushButton::clicked, this, [this] { Transfer(); });
  right->addStretch(1);
}

bool CPayrollDlg::OnInitDialog() {
  BaseDlg::OnInitDialog();
  const PayrollEntry& e = edit_.Row();
  for (auto& [field, member] : texts_) field->setText(Q(e.*member));
  insuranceTitle_->SetText(Q(e.tytul_ub));
  taxFree_->setChecked(e.tax_free);
  otherSources_->setChecked(e.other_src);
  internship_->setChecked(e.staz);
  // The two boxes belong to additional-list rows only.
  taxFree_->setVisible(e.additional);
  otherSources_->setVisible(e.additional);
  familyLabel_->setText(Q(edit_.FamilyAllowanceLabel()));
  careLabel_->setText(Q(edit_.CareAllowanceLabel()));
  ShowValues();
  ShowEnabled();
  if (edit_.IsClosed()) {
    for (QLineEdit* field : Body()->findChildren<QLineEdit*>()) field->setReadOnly(true);
    for (QAbstractButton* b : Body()->findChildren<QAbstractButton*>())
      if (GetCtrlId(b) != 2690 && GetCtrlId(b) != 2689) b->setEnabled(false);
    for (QComboBox* c : basisKinds_) c->setEnabled(false);
    for (QComboBox* c : basisPeriods_) c->setEnabled(false);
  }
  setWindowTitle(Q(title_));
  modified_ = false;
  return true;
}

void CPayrollDlg::ShowValues() {
  filling_ = true;
  const PayrollEntry& e = edit_.Row();
  for (auto& [field, member] : amounts_) field->SetAmount(e.*member);
  for (std::size_t k = 0; k < bonusAmounts_.size(); ++k)
    if (bonusAmounts_[k]) bonusAmounts_[k]->SetAmount(e.bonus[k]);
  for (auto& [field, member] : rates_) field->SetShort((e.*member).GetValue());
  for (auto& [field, which] : contributionRates_) field->SetShort(edit_.RateOf(which).GetValue());
  for (auto& [field, which] : contributionAmounts_) field->SetAmount(edit_.AmountOf(which));
  for (const FigureBinding& f : figures_) f.label->setText(AmountText(f.value(), f.showZero));
  const std::string notice = edit_.BenefitKindNotice();
  benefitNotice_->setText(Q(notice));
  benefitNotice_->setVisible(!notice.empty());
  const std::string deductions = edit_.DeductionNotice();
  deductionNotice_->setText(Q(deductions));
  deductionNotice_->setVisible(!deductions.empty());
  filling_ = false;
}

void CPayrollDlg::ShowEnabled() {
  if (edit_.IsClosed()) return;
  const std::pair<int, bool> rules[] = {
      {2653, edit_.ZusBenefitsEditable()},
      {2704, edit_.ZusBenefitsEditable()},
      {2618, edit_.OtherPayerBaseEditable()},
      {2655, edit_.HealthBaseEditable()},
      {2667, edit_.AdvanceCutEditable()},
      {2668, edit_.AdvanceRaiseEditable()},
      {2669, edit_.AdvanceRaiseEditable()},
      {2664, edit_.HealthDeductionRateEditable()},
      {2665, edit_.HealthDeductionAmountEditable()},
      {2661, edit_.TaxDueEditable()},
  };
  for (const auto& [id, on] : rules) FindCtrl(Body(), id)->setEnabled(on);
}

void CPayrollDlg::Changed(const OnChange& onChange) {
  modified_ = true;
  if (onChange) onChange();
  ShowValues();
}

void CPayrollDlg::TakeTexts() {
  PayrollEntry& e = edit_.Row();
  for (auto& [field, member] : texts_) e.*member = S(field->text());
  e.tytul_ub = CompleteTitleCode(S(insuranceTitle_->GetText()));
}

void CPayrollDlg::EditNotes() {
  const PayrollEntry& e = edit_.Row();
  std::string notes;
  bool found = false;
  if (!ReadEmployeeNotes(firmId_, e.ee_id, notes, &found)) return;
  CNoteDlg dlg(Q(e.imie + " " + e.nazwisko), this);
  dlg.text = Q(notes);
  if (dlg.DoModal() != IDOK) return;
  WriteEmployeeNotes(firmId_, e.ee_id, S(dlg.text));
}

void CPayrollDlg::Transfer() {
  const PayrollEntry& e = edit_.Row();
  const std::string title = "Płaca za " + listTitle_;
  ShowPayoutTransfer(firmId_, e.ee_id, e.payment, title.c_str());
}

void CPayrollDlg::OnOK() {
  if (edit_.IsClosed()) return;
  TakeTexts();
  const std::string refusal = edit_.RefusalOnOk();
  if (!refusal.empty()) {
    MsgBox(refusal);
    FindCtrl(Body(), 2657)->setFocus();
    return;
  }
  if (onConfirm && !onConfirm()) return;
  BaseDlg::OnOK();
}

void CPayrollDlg::PriorSumsChanged(const PriorSums& prior) {
  edit_.PriorSumsChanged(prior);
  modified_ = true;
  ShowValues();
  ShowEnabled();
}

void CPayrollDlg::OnCancel() {
  if (modified_ && !edit_.IsClosed()) {
    const int answer = MsgBoxId(61218, MB_YESNOCANCEL | MB_ICONQUESTION);
    if (answer == IDYES) {
      OnOK();
      return;
    }
    if (answer != IDNO) return;
  }
  BaseDlg::OnCancel();
}
