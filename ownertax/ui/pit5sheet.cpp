#include "ownertax/ui/pit5sheet.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "baseui/ui/controls/checkbox.h"
#include "baseui/ui/controls/numeditfamily.h"
#include "baseui/ui/controls/numstatic.h"
#include "baseui/ui/dialogs/ctrlid.h"
#include "baseui/ui/helpers/qtext.h"
#include "ownertax/ui/ownertaxuikit.h"
#include "ownertax/ui/sourcetable.h"


namespace {

struct DeductionRow {
  const char* label;
  int entry, cumulative, deducted;
  const char* position;
};

constexpr DeductionRow kIncomeRows[Pit5Computation::kIncomeDeductionCount] = {
    {"Dochód zwolniony na podstawie art.21 ust.1 pkt 63a ustawy", 3361, 3362, 3363, "31."},
    {"- z pozarolniczej działalności gospodarczej", 3364, 3365, 3366, ""},
    {"- z najmu, podnajmu, dzierżawy itp.", 3367, 3368, 3369, ""},
    {"Składki na ubezpieczenia społeczne", 3373, 3374, 3375, "34."},
    {"Odliczenia wg art.26 ust.1 pkt 5-6a i 9 ustawy", 3376, 3377, 3378, "35."},
    {"Wydatki mieszk.", 3383, 3384, 3385, "37."},
    {"Inne odliczenia", 3387, 3388, 3389, "39."},
    {"Dodatkowa obniżka na podstawie rozp. RM z 24 I 1995 r.", 3390, 3391, 3392, "40."},
    {"Dochód zwolniony od podatku (specjalne strefy ekonomiczne)", 3401, 3402, 3403, "41."},
};

constexpr DeductionRow kTaxRows[Pit5Computation::kTaxDeductionCount] = {
    {"Składki na ubezpieczenie zdrowotne", 3409, 3410, 3411, "46."},
    {"Ulgi inwestycyjne", 3412, 3413, 3416, "47."},
    {"Ulgi za wyszkolenie uczniów", 3417, 3419, 3422, "48."},
    {"Inne odliczenia", 3426, 3427, 3428, "50."},
};

QLineEdit* Description(QWidget* parent, int id) {
  auto* e = new QLineEdit(parent);
  e->setMaxLength(40);
  SetCtrlId(e, id);
  return e;
}

// The description follows its amount: emptied and closed at zero.
void ShowDescription(QLineEdit* edit, const std::string& text, CAmount cumulative) {
  edit->setText(Q(text));
  edit->setEnabled(!cumulative.IsZero());
}

}  // namespace

// Income.

CPit5Pg1::CPit5Pg1(CPit5Sheet* sheet) : CAdvancePage(811, QStringLiteral("Dochód"), sheet), pit5_(sheet) {}

void CPit5Pg1::CreateControls() {
  auto* box = new QVBoxLayout(this);
  grid_ = MakeSourceTable(this);
  SetCtrlId(grid_, 1063);
  box->addWidget(grid_, 1);
  business_ = new CheckBox(QStringLiteral("Wymień pozarolnicze działalności &gospodarcze"), true, this);
  rental_ = new CheckBox(QStringLiteral("Wymień &najmy, podnajmy, dzierżawy itp."), true, this);
  SetCtrlId(business_, 1027);
  SetCtrlId(rental_, 1028);
  box->addWidget(business_);
  box->addWidget(rental_);
  connect(business_, &QCheckBox::clicked, this, [this] { ShowRows(); });
  connect(rental_, &QCheckBox::clicked, this, [this] { ShowRows(); });
}

void CPit5Pg1::Show() {
  const Pit5Computation& m = pit5_->Computation();
  grid_->setRowCount(0);
  for (const IncomeSourceLine& l : m.GetBusinessSources()) AddSourceRow(grid_, Q(l.name), l.revenue, l.costs);
  AddSourceRow(grid_, QStringLiteral("Pozarolnicza działalność gospodarcza"), m.businessRevenue, m.businessCosts);
  AddEmptySourceRow(grid_);
  for (const IncomeSourceLine& l : *m.GetRentalSources()) AddSourceRow(grid_, Q(l.name), l.revenue, l.costs);
  AddSourceRow(grid_, QStringLiteral("Najem, podnajem, dzierżawa itp."), m.rentalRevenue, m.rentalCosts);
  AddEmptySourceRow(grid_);
  AddSourceRow(grid_, QStringLiteral("razem"), m.totalRevenue, m.totalCosts);
  business_->setEnabled(!m.GetBusinessSources().empty());
  rental_->setEnabled(!m.GetRentalSources()->empty());
  ShowRows();
}

void CPit5Pg1::ShowRows() {
  const Pit5Computation& m = pit5_->Computation();
  const int business = static_cast<int>(m.GetBusinessSources().size());
  const int rental = static_cast<int>(m.GetRentalSources()->size());
  for (int r = 0; r < business; ++r) grid_->setRowHidden(r, !business_->isChecked());
  grid_->setRowHidden(business, business_->isChecked());
  const int firstRental = business + 2;
  for (int r = 0; r < rental; ++r) grid_->setRowHidden(firstRental + r, !rental_->isChecked());
  grid_->setRowHidden(firstRental + rental, rental_->isChecked());
}

// Deductions from income.

CPit5Pg2::CPit5Pg2(CPit5Sheet* sheet)
    : CAdvancePage(812, QStringLiteral("Odliczenia od dochodu"), sheet), pit5_(sheet) {}

void CPit5Pg2::CreateControls() {
  auto* grid = new QGridLayout(this);
  int row = 0;
  grid->addWidget(new QLabel(QStringLiteral("Ten miesiąc"), this), row, 1);
  grid->addWidget(new QLabel(QStringLiteral("Od początku roku"), this), row, 2);
  grid->addWidget(new QLabel(QStringLiteral("Do odliczenia"), this), row, 3);
  ++row;
  middleClass_ = new CheckBox(QStringLiteral("Ulga dla klasy średniej"), true, this);
  SetCtrlId(middleClass_, 2902);
  middleClassRelief_ = Value(2909);
  grid->addWidget(middleClass_, row, 0);
  grid->addWidget(middleClassRelief_, row, 3);
  ++row;
  for (int d = 0; d < Pit5Computation::kIncomeDeductionCount; ++d) {
    const DeductionRow& r = kIncomeRows[d];
    const auto i = static_cast<std::size_t>(d);
    entries_[i] = Entry(r.entry, new UNumEdit8d2(this));
    cumulative_[i] = Value(r.cumulative);
    deducted_[i] = Value(r.deducted, QString::fromUtf8(r.position));
    if (d == Pit5Computation::kBusinessLosses) {
      grid->addWidget(new QLabel(QStringLiteral("Straty z lat ubiegłych:"), this), row++, 0);
    }
    AddRow(grid, row, QString::fromUtf8(r.label), {entries_[i], cumulative_[i], deducted_[i]});
    if (d == Pit5Computation::kHousing || d == Pit5Computation::kOther) {
      QLineEdit* text = Description(this, d == Pit5Computation::kHousing ? 3382 : 3386);
      (d == Pit5Computation::kHousing ? housingText_ : otherText_) = text;
      grid->addWidget(text, row, 4);
      connect(text, &QLineEdit::textEdited, this, [this, d, text] {
        OnEntry([&] {
          (d == Pit5Computation::kHousing ? pit5_->Computation().housingDescription
                                          : pit5_->Computation().otherDeductionsDescription) = S(text->text());
        }, false);
      });
    }
    ++row;
    if (d == Pit5Computation::kRentalLosses) {
      lossesTotal_ = Value(3370, QStringLiteral("32."));
      AddRow(grid, row++, QStringLiteral("- razem"), {nullptr, nullptr, lossesTotal_});
    }
    connect(entries_[i], &CNumEdit::changed, this, [this, d] {
      OnEntry([&] {
        Pit5Computation& m = pit5_->Computation();
        m.entries.income[static_cast<std::size_t>(d)] = entries_[static_cast<std::size_t>(d)]->GetAmount();
        m.FollowDescriptions();
      });
    });
  }
  afterDeductions_ = Value(3404, QStringLiteral("42."));
  AddRow(grid, row++, QStringLiteral("Dochód po odliczeniach"), {nullptr, nullptr, afterDeductions_});
  increases_ = Entry(3405, new CNumEdit8d2(this));
  increasesCumulative_ = Value(3406, QStringLiteral("43."));
  AddRow(grid, row++, QStringLiteral("Kwoty zwiększające podstawę opodatkowania"), {increases_, nullptr, increasesCumulative_});
  reliefs_.Build(this, grid, row);
  taxBase_ = Value(3407, QStringLiteral("44."));
  AddRow(grid, row++, QStringLiteral("Podstawa obliczenia podatku"), {nullptr, nullptr, taxBase_});
  auto* history = new QPushButton(QStringLiteral("&Historia..."), this);
  SetCtrlId(history, 3521);
  grid->addWidget(history, row, 3);
  connect(history, &QPushButton::clicked, this, [this] { pit5_->ShowHistory(false); });
  connect(middleClass_, &QCheckBox::clicked, this,
          [this](bool on) { OnEntry([&] { pit5_->Computation().middleClass = on; }); });
  connect(increases_, &CNumEdit::changed, this,
          [this] { OnEntry([&] { pit5_->Computation().entries.baseIncreases = increases_->GetAmount(); }); });
}

void CPit5Pg2::Show() {
  const Pit5Computation& m = pit5_->Computation();
  for (int d = 0; d < Pit5Computation::kIncomeDeductionCount; ++d) {
    const auto i = static_cast<std::size_t>(d);
    SetEntryAmount(entries_[i], m.entries.income[i]);
    cumulative_[i]->SetAmount(m.CumulativeIncome(d));
    deducted_[i]->SetAmount(m.DeductedIncome(d));
  }
  ShowDescription(housingText_, m.housingDescription, m.CumulativeIncome(Pit5Computation::kHousing));
  ShowDescription(otherText_, m.otherDeductionsDescription, m.CumulativeIncome(Pit5Computation::kOther));
  middleClass_->setEnabled(m.MiddleClassOffered());
  middleClass_->setChecked(m.middleClass);
  middleClassRelief_->SetAmount(m.middleClassRelief);
  lossesTotal_->SetAmount(m.lossesTotal);
  afterDeductions_->SetAmount(m.incomeAfterDeductions);
  SetEntryAmount(increases_, m.entries.baseIncreases);
  increasesCumulative_->SetAmount(m.baseIncreases);
  reliefs_.Show(m, m.Reliefs2022Offered());
  taxBase_->SetAmount(m.taxBase);
}

bool CPit5Pg2::OnKillActive() {
  Pit5Computation& m = pit5_->Computation();
  m.housingDescription = S(housingText_->text());
  m.otherDeductionsDescription = S(otherText_->text());
  return true;
}

// Tax.

CPit5Pg3::CPit5Pg3(CPit5Sheet* sheet) : CAdvanceTaxPage(813, QStringLiteral("Podatek"), sheet), pit5_(sheet) {}

void CPit5Pg3::CreateControls() {
  const Pit5Computation& m = pit5_->Computation();
  const int whole = m.year < 2006 ? 2 : 0;
  auto* grid = new QGridLayout(this);
  int row = 0;
  taxOnBase_ = Value(3408, QStringLiteral("45."));
  noTaxFree_ = new CheckBox(QStringLiteral("bez kwoty &wolnej"), true, this);
  SetCtrlId(noTaxFree_, 3527);
  AddRow(grid, row++, QStringLiteral("Podatek od podstawy z poz.44"), {noTaxFree_, nullptr, taxOnBase_});
  grid->addWidget(new QLabel(QStringLiteral("Odliczenia od podatku"), this), row++, 0);
  for (int d = 0; d < Pit5Computation::kTaxDeductionCount; ++d) {
    const DeductionRow& r = kTaxRows[d];
    const auto i = static_cast<std::size_t>(d);
    entries_[i] = Entry(r.entry, new UNumEdit8d2(this));
    cumulative_[i] = Value(r.cumulative);
    deducted_[i] = Value(r.deducted, QString::fromUtf8(r.position));
    AddRow(grid, row, QString::fromUtf8(r.label), {entries_[i], cumulative_[i], deducted_[i]});
    // From 2022 the scale deducts no health contribution.
    if (d == Pit5Computation::kHealth && !m.HealthDeductible())
      for (QWidget* w : {static_cast<QWidget*>(entries_[i]), static_cast<QWidget*>(cumulative_[i]),
                         static_cast<QWidget*>(deducted_[i]), grid->itemAtPosition(row, 0)->widget()})
        w->setVisible(false);
    if (d == Pit5Computation::kOtherTax) {
      otherText_ = Description(this, 3425);
      grid->addWidget(otherText_, row, 4);
      connect(otherText_, &QLineEdit::textEdited, this, [this] {
        OnEntry([&] { pit5_->Computation().otherTaxDeductionsDescription = S(otherText_->text()); }, false);
      });
    }
    ++row;
    connect(entries_[i], &CNumEdit::changed, this, [this, d] {
      OnEntry([&] {
        Pit5Computation& c = pit5_->Computation();
        c.entries.tax[static_cast<std::size_t>(d)] = entries_[static_cast<std::size_t>(d)]->GetAmount();
        c.FollowDescriptions();
      });
    });
  }
  due_.Build(this, grid, row, {3526, 3522, 3429, 3430, 3431, 3432, {"51.", "52.", "53.", "54."}}, whole,
             entries_[Pit5Computation::kHealth]);
  grid->addWidget(new QLabel(QStringLiteral("Ograniczenie poboru zaliczek"), this), row++, 0);
  block_.Build(this, grid, row,
               {"W tym m-cu", "57.", "63.", 3433, 3434, 3437, 3440, 3443, 3444, 3451, 3528, 3452, 3453, 3454,
                3455, 3456, 3458, 3525},
               whole == 0);
  connect(noTaxFree_, &QCheckBox::clicked, this,
          [this](bool on) { OnEntry([&] { pit5_->Computation().noTaxFreeAmount = on; }); });
  connect(due_.history, &QPushButton::clicked, this, [this] { pit5_->ShowHistory(true); });
}

void CPit5Pg3::Show() {
  const Pit5Computation& m = pit5_->Computation();
  taxOnBase_->SetAmount(m.taxOnBase);
  noTaxFree_->setChecked(m.noTaxFreeAmount);
  for (int d = 0; d < Pit5Computation::kTaxDeductionCount; ++d) {
    const auto i = static_cast<std::size_t>(d);
    SetEntryAmount(entries_[i], m.entries.tax[i]);
    cumulative_[i]->SetAmount(m.CumulativeTax(d));
    deducted_[i]->SetAmount(m.DeductedTax(d));
  }
  ShowDescription(otherText_, m.otherTaxDeductionsDescription, m.CumulativeTax(Pit5Computation::kOtherTax));
  due_.Show(m, m.HealthDeductible());
  block_.Show(m);
}

bool CPit5Pg3::OnKillActive() {
  Pit5Computation& m = pit5_->Computation();
  block_.Take(m);
  m.otherTaxDeductionsDescription = S(otherText_->text());
  return true;
}

// The sheet.

CPit5Sheet::CPit5Sheet(int year, int month, const std::string& name, std::int32_t ownerId, QWidget* parent)
    : AdvanceSheetOver(ownerId, year, month, name, "PIT-5", parent) {
  pg1_ = std::make_unique<CPit5Pg1>(this);
  pg2_ = std::make_unique<CPit5Pg2>(this);
  pg3_ = std::make_unique<CPit5Pg3>(this);
  AddPages({pg1_.get(), pg2_.get(), pg3_.get()});
}

CPit5Sheet::~CPit5Sheet() = default;

bool CPit5Sheet::Prepare(const CIncomeSrcList0& business, const CIncomeSrcList0& rental, bool wholeYear) {
  return model_.Prepare(business, rental, wholeYear);
}

void CPit5Sheet::ShowHistory(bool taxPage) {
  SaveMonth(false);
  const Pit5Year& records = model_.Records();
  const std::vector<std::size_t> offsets =
      taxPage ? std::vector<std::size_t>{pit5::kHealthContribFromTax, pit5::kInvestmentRelief,
                                         pit5::kTrainingRelief, pit5::kOtherTaxDeductions}
              : std::vector<std::size_t>{pit5::kExemptIncome,    pit5::kBusinessLosses,   pit5::kRentalLosses,
                                         pit5::kSocialContrib,   pit5::kArt26Deductions,  pit5::kHousingExpenses,
                                         pit5::kOtherDeductions, pit5::kAdditionalReduction,
                                         pit5::kZoneExemptIncome};
  const std::vector<std::string> titles =
      taxPage ? std::vector<std::string>{"poz.46", "poz.47", "poz.48", "poz.50"}
              : std::vector<std::string>{"poz.31", "poz.32 działalność", "poz.32 najem", "poz.34", "poz.35",
                                         "poz.37", "poz.39", "poz.40", "poz.41"};
  ShowYearReview(this, YearColumns(records, offsets), titles,
                 taxPage ? QStringLiteral("Odliczenia od podatku - zestawienie roczne")
                         : QStringLiteral("Odliczenia od dochodu - zestawienie roczne"));
}
