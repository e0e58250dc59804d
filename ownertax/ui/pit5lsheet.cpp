#include "ownertax/ui/pit5lsheet.h"

#include <QGridLayout>
#include <QLabel>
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


// Income.

CPit5LPg1::CPit5LPg1(CPit5LSheet* sheet) : CAdvancePage(969, QStringLiteral("Dochody"), sheet), pit5l_(sheet) {}

void CPit5LPg1::CreateControls() {
  auto* box = new QVBoxLayout(this);
  grid_ = MakeSourceTable(this);
  SetCtrlId(grid_, 1063);
  box->addWidget(grid_, 1);
}

void CPit5LPg1::Show() {
  const Pit5LComputation& m = pit5l_->Computation();
  grid_->setRowCount(0);
  for (const IncomeSourceLine& l : m.GetBusinessSources()) AddSourceRow(grid_, Q(l.name), l.revenue, l.costs);
  AddEmptySourceRow(grid_);
  AddSourceRow(grid_, QStringLiteral("razem"), m.businessRevenue, m.businessCosts);
}

// The advance.

CPit5LPg2::CPit5LPg2(CPit5LSheet* sheet, unsigned templateId)
    : CAdvanceTaxPage(templateId, QStringLiteral("PIT-5L"), sheet), pit5l_(sheet) {}

void CPit5LPg2::CreateControls() {
  const Pit5LComputation& m = pit5l_->Computation();
  const int whole = m.year < 2006 ? 2 : 0;
  auto* grid = new QGridLayout(this);
  int row = 0;
  grid->addWidget(new QLabel(QStringLiteral("Ten miesiąc"), this), row, 1);
  grid->addWidget(new QLabel(QStringLiteral("Suma wpisów"), this), row++, 2);
  struct Row {
    int entry;
    const char* label;
    int id, cumulative, value;
    const char* position;
  };
  const Row rows[] = {
      {Pit5LComputation::kLosses, "Straty z lat ubiegłych", 4699, 4697, 4695, "23."},
      {Pit5LComputation::kSocial, "Składki na ubezp. społeczne", 4700, 4698, 4696, "24."},
      {Pit5LComputation::kHealthFromIncome, "Składki na ubezp. zdrowotne", 4728, 4729, 4730, ""},
  };
  for (const Row& r : rows) {
    const auto i = static_cast<std::size_t>(r.entry);
    entries_[i] = Entry(r.id, r.entry == Pit5LComputation::kLosses ? static_cast<CNumEdit*>(new UNumEdit7d2(this))
                                                                   : new CNumEdit6d2(this));
    cumulative_[i] = Value(r.cumulative);
    values_[i] = Value(r.value, QString::fromUtf8(r.position));
    if (r.entry == Pit5LComputation::kHealthFromIncome && !m.HealthFromIncomeOffered()) {
      for (QWidget* w : {static_cast<QWidget*>(entries_[i]), static_cast<QWidget*>(cumulative_[i]),
                         static_cast<QWidget*>(values_[i])})
        w->hide();
      continue;
    }
    AddRow(grid, row++, QString::fromUtf8(r.label), {entries_[i], cumulative_[i], values_[i]});
  }
  afterDeductions_ = Value(4691, QStringLiteral("25."));
  AddRow(grid, row++, QStringLiteral("Dochód po odliczeniach"), {nullptr, nullptr, afterDeductions_});
  entries_[Pit5LComputation::kBaseIncreases] = Entry(4692, new CNumEdit6d2(this));
  values_[Pit5LComputation::kBaseIncreases] = Value(4693, QStringLiteral("26."));
  AddRow(grid, row++, QStringLiteral("Kwoty zwiększające podstawę"),
         {entries_[Pit5LComputation::kBaseIncreases], nullptr, values_[Pit5LComputation::kBaseIncreases]});
  reliefs_.Build(this, grid, row);
  taxBase_ = Value(4694, QStringLiteral("27."));
  taxOnBase_ = Value(4701, QStringLiteral("28."));
  AddRow(grid, row++, QStringLiteral("Podstawa obliczenia podatku"), {nullptr, nullptr, taxBase_});
  AddRow(grid, row++, QStringLiteral("Podatek od podstawy z poz.27"), {nullptr, nullptr, taxOnBase_});
  entries_[Pit5LComputation::kHealthFromTax] = Entry(4702, new CNumEdit6d2(this));
  cumulative_[Pit5LComputation::kHealthFromTax] = Value(4703);
  values_[Pit5LComputation::kHealthFromTax] = Value(4704, QStringLiteral("29."));
  if (m.HealthFromTaxDeductible()) {
    AddRow(grid, row++, QStringLiteral("Składki na ubezp. zdrowotne"),
           {entries_[Pit5LComputation::kHealthFromTax], cumulative_[Pit5LComputation::kHealthFromTax],
            values_[Pit5LComputation::kHealthFromTax]});
  } else {
    for (QWidget* w : {static_cast<QWidget*>(entries_[Pit5LComputation::kHealthFromTax]),
                       static_cast<QWidget*>(cumulative_[Pit5LComputation::kHealthFromTax]),
                       static_cast<QWidget*>(values_[Pit5LComputation::kHealthFromTax])})
      w->hide();
  }
  due_.Build(this, grid, row, {4726, 4724, 4705, 4706, 4707, 4708, {"30.", "31.", "32.", "33."}}, whole,
             entries_[Pit5LComputation::kHealthFromTax]);
  block_.Build(this, grid, row,
               {"W tej deklaracji", "36.", "42.", 4709, 4710, 4711, 4712, 4713, 4714, 4715, 4727, 4720, 3453, 3454,
                4716, 4717, 4718, 4725},
               whole == 0);
  for (int e = 0; e < Pit5LComputation::kEntryCount; ++e) {
    connect(entries_[static_cast<std::size_t>(e)], &CNumEdit::changed, this, [this, e] {
      OnEntry([&] {
        pit5l_->Computation().entries[static_cast<std::size_t>(e)] = entries_[static_cast<std::size_t>(e)]->GetAmount();
      });
    });
  }
  connect(due_.history, &QPushButton::clicked, this, [this] { pit5l_->ShowHistory(); });
}

void CPit5LPg2::Show() {
  const Pit5LComputation& m = pit5l_->Computation();
  for (int e = 0; e < Pit5LComputation::kEntryCount; ++e) {
    const auto i = static_cast<std::size_t>(e);
    SetEntryAmount(entries_[i], m.entries[i]);
    if (cumulative_[i]) cumulative_[i]->SetAmount(m.Cumulative(e));
  }
  values_[Pit5LComputation::kLosses]->SetAmount(m.lossesTotal);
  values_[Pit5LComputation::kSocial]->SetAmount(m.socialContrib);
  values_[Pit5LComputation::kHealthFromIncome]->SetAmount(m.healthContribFromIncome);
  values_[Pit5LComputation::kBaseIncreases]->SetAmount(m.baseIncreases);
  values_[Pit5LComputation::kHealthFromTax]->SetAmount(m.healthContribFromTax);
  afterDeductions_->SetAmount(m.incomeAfterDeductions);
  reliefs_.Show(m, m.year >= 2022);
  taxBase_->SetAmount(m.taxBase);
  taxOnBase_->SetAmount(m.taxOnBase);
  due_.Show(m, m.HealthFromTaxDeductible());
  block_.Show(m);
}

bool CPit5LPg2::OnKillActive() {
  block_.Take(pit5l_->Computation());
  return true;
}

// The sheet.

CPit5LSheet::CPit5LSheet(std::int32_t ownerId, int year, int month, const std::string& name, QWidget* parent)
    : AdvanceSheetOver(ownerId, year, month, name, "PIT-5L", parent) {
  pg1_ = std::make_unique<CPit5LPg1>(this);
  pg2_ = std::make_unique<CPit5LPg2>(this, model_.HealthFromIncomeOffered() ? 968 : 967);
  AddPages({pg1_.get(), pg2_.get()});
}

CPit5LSheet::~CPit5LSheet() = default;

void CPit5LSheet::ShowHistory() {
  SaveMonth(false);
  const Pit5LYear& records = model_.Records();
  std::vector<std::string> titles = {"poz.23", "poz.24"};
  std::vector<std::size_t> offsets = {pit5l::kBusinessLosses, pit5l::kSocialContrib};
  if (model_.year >= 2022) {
    titles.push_back("zdrowotne odliczane od dochodu");
    offsets.push_back(pit5l::kHealthContribFromIncome);
  }
  titles.insert(titles.end(), {"poz.26", "poz.29", "poz.38"});
  offsets.insert(offsets.end(), {pit5l::kBaseIncreases, pit5l::kHealthContribFromTax, pit5l::kLimitationUsedNow});
  ShowYearReview(this, YearColumns(records, offsets), titles, QStringLiteral("Zestawienie roczne"));
}
