#include "pit28/ui/pit28mainpage.h"

#include <QGridLayout>

#include <algorithm>
#include <functional>
#include <QLabel>

#include "baseui/ui/controls/numedit.h"
#include "baseui/ui/controls/numstatic.h"
#include "baseui/ui/dialogs/ctrlid.h"
#include "pit28/edition15/layouts.h"

namespace {

// An entry's step: one recomputation of the page's data, shown.
template <class Page>
std::function<void()> RecalcStep(Page& page, void (Page::*recompute)(bool)) {
  return [&page, recompute] { (page.*recompute)(true); };
}

}  // namespace

namespace PIT28_25 {
namespace {

const pit28ui::MainPageLayout kLayout = {
    PIT28MainPage::kTemplateId,
    {"3%", "5,5%", "8,5% najem", "8,5%", "10%", "12%", "12,5% najem", "12,5%", "14%", "15%", "17%", "razem"},
    252,
    237,
    232,
    233,
    "W przypadku niewpłacenia w obowiązujących terminach należności wynikających z poz. 236 i 238-249 lub "
    "wpłacenia ich w niepełnej wysokości niniejsze zeznanie stanowi podstawę do wystawienia tytułu wykonawczego, "
    "zgodnie z art. 3a § 1 pkt 1 ustawy z dnia 17 czerwca 1966 r. o postępowaniu egzekucyjnym w administracji "
    "(Dz. U. z 2022 r. poz. 479, z późn. zm.).",
    true};
// PIT-28(27): the same page with the 2 % column first, its notice (the
// form's Pouczenia) under its numbers.
const pit28ui::MainPageLayout kLayout27 = {
    PIT28MainPage::kTemplateId,
    {"2%", "3%", "5,5%", "8,5% najem", "8,5%", "10%", "12%", "12,5% najem", "12,5%", "14%", "15%", "17%", "razem"},
    252,
    237,
    232,
    233,
    "W przypadku niewpłacenia w obowiązujących terminach należności wynikających z poz. 237 i 239-250 lub "
    "wpłacenia ich w niepełnej wysokości niniejsze zeznanie stanowi podstawę do wystawienia tytułu wykonawczego, "
    "zgodnie z art. 3a § 1 pkt 1 ustawy z dnia 17 czerwca 1966 r. o postępowaniu egzekucyjnym w administracji.",
    true};

constexpr int kAdditions = 8531;

}  // namespace

PIT28MainPage::PIT28MainPage(PIT28Return& r)
    : MainPageBase(r, r.Page.VariantIndex == kVariant27 ? kLayout27 : kLayout), pg_(r.Page) {
  proportionAt = [this](std::size_t k) { return pg_.Proportions[k]; };
}

int PIT28MainPage::ShownNumber(int position) const {
  return pg_.VariantIndex == kVariant27 ? Position27(position) : position;
}

int PIT28MainPage::FirstRateColumn() const { return pg_.VariantIndex == kVariant27 ? 2 : 1; }

void PIT28MainPage::AddRate2Cell(QGridLayout* grid, int row, int number, int column) {
  if (pg_.VariantIndex != kVariant27) return;
  auto* s = new CNumStatic(number != 75, number == 196 ? 0 : 2, false, this);
  SetCtrlId(s, kRate2Base + number);
  s->SetLabel(QStringLiteral("%1.").arg(number));
  rate2_.push_back({number, s});
  grid->addWidget(s, row, column);
}

void PIT28MainPage::AddPositionRows(QGridLayout* grid, int& row) {
  auto step = [this](void (PIT28Pg::*s)(bool)) { return RecalcStep(pg_, s); };
  // Exempt revenue and the additions.
  const char* exemptCaptions[] = {"Ulga na powrót", "Ulga dla rodziny", "Ulga dla emeryta"};
  for (int i = 0; i < 3; ++i)
    PositionEntry(grid, row, QString::fromUtf8(exemptCaptions[i]), 2904 + i, 20 + 2 * i, 6, 2,
                  step(&PIT28Pg::RecalcTotals));
  additions_ = PositionEntry(grid, row, QStringLiteral("Doliczenia wg art.21 ust.2a"), kAdditions, 0, 6, 2, nullptr);
  connect(additions_, &CNumEdit::changed, this, [this] {
    OnEntry([&] {
      pg_.ExemptAdditions = additions_->GetAmount();
      pg_.RecalcTotals(true);
    });
  });
  // An estate has none of these natural persons' reliefs.
  if (!pg_.ExemptRevenueEditable || pg_.IsPit28S)
    for (int p : {20, 22, 24}) entries_[p]->setEnabled(false);

  // Revenue by rate.
  AddColumnCaptions(grid, row);
  const std::vector<int> business(kColumnOfBusiness.begin(), kColumnOfBusiness.end());
  std::vector<int> all;
  for (int k = 0; k < kColumns; ++k) all.push_back(k);
  AddPositions(grid, row, QStringLiteral("Przychody z działalności"), Cells(business, 25, 2419), 34, 2428);
  AddPositions(grid, row, QStringLiteral("Przychody ze spółek"), Cells(business, 35, 2429), 44, 2438);
  AddPositions(grid, row, QStringLiteral("Przychody z najmu"), {{2, 45, 2439}, {6, 46, 2440}}, 47, 2441);
  // PIT-28(27)'s 2 % sits in the column before the others'.
  const auto two = [&](int number) { AddRate2Cell(grid, row - 1, number, 1); };
  if (pg_.VariantIndex == kVariant27) {
    grid->addWidget(new QLabel(QStringLiteral("Przetworzone produkty rolne"), this), row, 0);
    AddRate2Cell(grid, row, 49, 1);
    AddRate2Cell(grid, row++, 50, static_cast<int>(kLayout27.columnCaptions.size()));
  }
  AddPositions(grid, row, QStringLiteral("Przychody razem"), Cells(all, 51, 2442), 62, 2453);
  two(51);
  AddProportions(grid, row, 75, kColumns);
  two(75);

  // Deductions.
  AddSingle(grid, row, QStringLiteral("Straty z lat ubiegłych"), 96, 2510);
  AddSingle(grid, row, QStringLiteral("Składki na ubezpieczenia społeczne"), 97, 2511);
  AddSingle(grid, row, QStringLiteral("Odliczenia wykazane w PIT/O"), 98, 2513);
  AddSingle(grid, row, QStringLiteral("Ulga odsetkowa"), 100, 2514);
  AddSingle(grid, row, QStringLiteral("Wydatki mieszkaniowe"), 102, 2515);
  AddSingle(grid, row, QStringLiteral("Odliczenia* razem"), 103, 2477);
  AddSingle(grid, row, QStringLiteral("Składki na ubezpieczenie zdrowotne"), 104, 2519);
  PositionEntry(grid, row, QStringLiteral("Terminal płatniczy"), 2556, 105, 6, 2,
                step(&PIT28Pg::RecalcHealthDeductions));
  AddSingle(grid, row, QStringLiteral("Odliczenia** razem"), 106, 8240);
  AddPositions(grid, row, QStringLiteral("Odliczenia*"), Cells(all, 108, 2466));
  two(108);
  AddPositions(grid, row, QStringLiteral("Odliczenia**"), Cells(business, 120, 8231));
  AddPositions(grid, row, QStringLiteral("Przychody po odliczeniach"), Cells(all, 131, 8251), 143, 8262);
  two(131);

  // Bad debts.
  AddPositions(grid, row, QStringLiteral("Zwiększenia"), Cells(business, 146, 5052), 156, 5061);
  two(146);
  AddPositions(grid, row, QStringLiteral("Zmniejszenia"), Cells(business, 159, 5031), 169, 5040);
  two(159);
  AddSingle(grid, row, QStringLiteral("Zmniejsz. na kolejne lata"), 170, 5041);
  AddPositions(grid, row, QStringLiteral("A + B - C"), Cells(business, 172, 5042), 182, 5051);
  two(172);
  PositionEntry(grid, row, QStringLiteral("Nieodliczone w latach ubiegłych"), 8280, 183, 7, 2,
                step(&PIT28Pg::RecalcTaxByRate));
  AddPositions(grid, row, QStringLiteral("w tym wg stawek"), Cells(business, 185, 8271));
  two(185);

  // The tax.
  AddPositions(grid, row, QStringLiteral("Podstawa opodatkowania"), Cells(all, 196, 2478), 0, 0, 0);
  AddTaxBase(grid, row - 1);
  two(196);
  AddPositions(grid, row, QStringLiteral("Ryczałt"), Cells(all, 211, 2492), 223, 2503);
  two(211);
  PositionEntry(grid, row, QStringLiteral("Doliczeni&a do ryczałtu"), 2517, 224, 7, 2, step(&PIT28Pg::RecalcLumpSum));
  PositionEntry(grid, row, QStringLiteral("w tym wg art.12 ust.12"), 8291, 225, 7, 2, nullptr);
  PositionEntry(grid, row, QStringLiteral("Podatek zapłacony za granicą"), 2516, 226, 7, 2,
                step(&PIT28Pg::RecalcLumpSum));
  AddSingle(grid, row, QStringLiteral("Ryczałt"), 227, 2518);
  AddSingle(grid, row, QStringLiteral("Odliczenia od ryczałtu wykazane w PIT/O"), 228, 2521);
  AddSingle(grid, row, QStringLiteral("Ulgi mieszkaniowe"), 230, 2522);
  AddSingle(grid, row, QStringLiteral("Ryczałt należny"), 231, 2523, 0);
  AddExemptionBlock(grid, row, step(&PIT28Pg::RecalcPayment));
  AddSingle(grid, row, QStringLiteral("Ryczałt zapłacony"), 235, 2528, 0);
  AddSingle(grid, row, QStringLiteral("Do zapłaty"), 236, 2529, 0);
  AddSingle(grid, row, QStringLiteral("Nadpłata"), 237, 2530, 0);
  AddMonths(grid, row, {238, 239, 240, 241, 242, 243, 244, 245, 246, 247, 248, 249});
  PositionEntry(grid, row, QStringLiteral("Przychody w okresie zawieszenia"), 2557, 250, 7, 2, nullptr);
}

void PIT28MainPage::ShowMore() {
  attachui::ShowAmount(additions_, pg_.ExemptAdditions);
  const Rate2Column& two = pg_.Two;
  for (const auto& [number, box] : rate2_) {
    if (const CAmount* a = two.At(number))
      box->SetAmount(*a);
    else
      box->SetRatio(two.proportion);  // 75
  }
}

}  // namespace PIT28_25

namespace PIT28_24 {
namespace {

const pit28ui::MainPageLayout kLayout = {
    PIT28MainPage::kTemplateId,
    {"3%", "5,5%", "8,5% najem", "8,5%", "10%", "12,5% najem", "12,5%", "15%", "17%", "razem"},
    215,
    200,
    195,
    196,
    "W przypadku niewpłacenia w obowiązujących terminach należności wynikających z poz. 199 i 201-211 lub "
    "wpłacenia ich w niepełnej wysokości niniejsze zeznanie stanowi podstawę do wystawienia tytułu wykonawczego, "
    "zgodnie z art. 3a § 1 pkt 1 ustawy z dnia 17 czerwca 1966 r. o postępowaniu egzekucyjnym w administracji "
    "(Dz. U. z 2020 r. poz. 1427, z późn. zm.).",
    false};

}  // namespace

PIT28MainPage::PIT28MainPage(PIT28Return& r) : MainPageBase(r, kLayout), pg_(r.Page) {
  proportionAt = [this](std::size_t k) { return pg_.Proportions[k]; };
}

void PIT28MainPage::AddPositionRows(QGridLayout* grid, int& row) {
  auto step = [this](void (PIT28Pg::*s)(bool)) { return RecalcStep(pg_, s); };
  AddColumnCaptions(grid, row);
  const std::vector<int> business(kColumnOfBusiness.begin(), kColumnOfBusiness.end());
  std::vector<int> all;
  for (int k = 0; k < kColumns; ++k) all.push_back(k);
  // The business controls skip the two rental columns' identifiers.
  auto businessCells = [&](int firstPos, const std::vector<int>& ctrls) {
    std::vector<Cell> cells;
    for (int b = 0; b < kBusinessColumns; ++b) cells.push_back({business[static_cast<std::size_t>(b)], firstPos + b,
                                                                ctrls[static_cast<std::size_t>(b)]});
    return cells;
  };
  const std::vector<int> ownCtrls = {2419, 2420, 2421, 2422, 2424, 2426, 2427};
  const std::vector<int> partnerCtrls = {2429, 2430, 2431, 2432, 2434, 2436, 2437};
  const std::vector<int> eTollCtrls = {8231, 8232, 8233, 8234, 8236, 8238, 8239};
  const std::vector<int> increaseCtrls = {5052, 5053, 5054, 5055, 5057, 5059, 5060};
  const std::vector<int> decreaseCtrls = {5031, 5032, 5033, 5034, 5036, 5038, 5039};
  const std::vector<int> changedCtrls = {5042, 5043, 5044, 5045, 5047, 5049, 5050};
  const std::vector<int> earlierCtrls = {8271, 8272, 8273, 8274, 8276, 8278, 8279};
  auto allCells = [&](int firstPos, const std::vector<int>& ctrls) {
    std::vector<Cell> cells;
    for (int k = 0; k < kColumns; ++k) cells.push_back({k, firstPos + k, ctrls[static_cast<std::size_t>(k)]});
    return cells;
  };
  AddPositions(grid, row, QStringLiteral("Przychody z działalności"), businessCells(19, ownCtrls), 26, 2428);
  AddPositions(grid, row, QStringLiteral("Przychody ze spółek"), businessCells(27, partnerCtrls), 34, 2438);
  AddPositions(grid, row, QStringLiteral("Przychody z najmu"), {{kRental85, 35, 2439}, {kRental125, 36, 2440}}, 37,
               2441);
  AddPositions(grid, row, QStringLiteral("Przychody razem"),
               allCells(41, {2442, 2443, 2444, 2445, 2446, 2448, 2449, 2451, 2452}), 50, 2453);
  AddProportions(grid, row, 61, kColumns);

  AddSingle(grid, row, QStringLiteral("Straty z lat ubiegłych"), 78, 2510);
  AddSingle(grid, row, QStringLiteral("Składki na ubezpieczenia społeczne"), 79, 2511);
  AddSingle(grid, row, QStringLiteral("Odliczenia wykazane w PIT/O"), 80, 2513);
  AddSingle(grid, row, QStringLiteral("Ulga odsetkowa"), 82, 2514);
  AddSingle(grid, row, QStringLiteral("Wydatki mieszkaniowe"), 84, 2515);
  AddSingle(grid, row, QStringLiteral("Odliczenia* razem"), 85, 2477);
  PositionEntry(grid, row, QStringLiteral("Ulga e-TOLL"), 8240, 86, 6, 2, step(&PIT28Pg::RecalcETollRelief));
  AddPositions(grid, row, QStringLiteral("Odliczenia*"),
               allCells(88, {2466, 2467, 2468, 2469, 2470, 2472, 2473, 2475, 2476}));
  AddPositions(grid, row, QStringLiteral("Ulga e-TOLL"), businessCells(98, eTollCtrls));
  AddPositions(grid, row, QStringLiteral("Przychody po odliczeniach"),
               allCells(107, {8251, 8252, 8253, 8254, 8255, 8257, 8258, 8260, 8261}), 117, 8262);
  AddPositions(grid, row, QStringLiteral("Zwiększenia"), businessCells(120, increaseCtrls), 128, 5061);
  AddPositions(grid, row, QStringLiteral("Zmniejszenia"), businessCells(131, decreaseCtrls), 139, 5040);
  AddSingle(grid, row, QStringLiteral("Zmniejsz. na kolejne lata"), 140, 5041);
  AddPositions(grid, row, QStringLiteral("A + B - C"), businessCells(142, changedCtrls), 150, 5051);
  PositionEntry(grid, row, QStringLiteral("Nieodliczone w latach ubiegłych"), 8280, 151, 7, 2,
                step(&PIT28Pg::RecalcTaxByRate));
  AddPositions(grid, row, QStringLiteral("w tym wg stawek"), businessCells(153, earlierCtrls));

  AddPositions(grid, row, QStringLiteral("Podstawa opodatkowania"),
               allCells(162, {2478, 2479, 2480, 2481, 2482, 2484, 2485, 2487, 2488}), 0, 0, 0);
  AddTaxBase(grid, row - 1);
  AddPositions(grid, row, QStringLiteral("Ryczałt"),
               allCells(175, {2492, 2493, 2494, 2495, 2496, 2498, 2499, 2501, 2502}), 185, 2503);
  PositionEntry(grid, row, QStringLiteral("Doliczeni&a do ryczałtu"), 2517, 186, 7, 2, step(&PIT28Pg::RecalcLumpSum));
  PositionEntry(grid, row, QStringLiteral("w tym wg art.12 ust.12"), 8291, 187, 7, 2, nullptr);
  PositionEntry(grid, row, QStringLiteral("Podatek zapłacony za granicą"), 2516, 188, 7, 2,
                step(&PIT28Pg::RecalcLumpSum));
  AddSingle(grid, row, QStringLiteral("Ryczałt"), 189, 2518);
  AddSingle(grid, row, QStringLiteral("Składki na ubezpieczenie zdrowotne"), 190, 2519);
  AddSingle(grid, row, QStringLiteral("Odliczenia od ryczałtu wykazane w PIT/O"), 191, 2521);
  AddSingle(grid, row, QStringLiteral("Ulgi mieszkaniowe"), 193, 2522);
  AddSingle(grid, row, QStringLiteral("Ryczałt należny"), 194, 2523, 0);
  AddExemptionBlock(grid, row, step(&PIT28Pg::RecalcPayment));
  AddSingle(grid, row, QStringLiteral("Ryczałt zapłacony"), 198, 2528, 0);
  AddSingle(grid, row, QStringLiteral("Do zapłaty"), 199, 2529, 0);
  AddSingle(grid, row, QStringLiteral("Nadpłata"), 200, 2530, 0);
  AddMonths(grid, row, {201, 202, 203, 204, 205, 206, 207, 208, 209, 210, 211, 213});
}

}  // namespace PIT28_24

namespace PIT28_15 {
namespace {

// The page's look of each variant.
const pit28ui::MainPageLayout& LayoutOf(int variant) {
  static const std::array<pit28ui::MainPageLayout, kVariantCount> layouts = [] {
    std::array<pit28ui::MainPageLayout, kVariantCount> all{};
    for (int v = 0; v < kVariantCount; ++v) {
      const int layout = v < 2 ? 0 : kVariants[v].layout;
      const int shift = v == 0 ? 1 : 0;
      auto num = [&](Key k) { return NumberOf(k, layout) + shift; };
      pit28ui::MainPageLayout& l = all[static_cast<std::size_t>(v)];
      l.templateId = static_cast<unsigned>(kVariants[v].pageTemplate);
      l.columnCaptions = {"3%", "5,5%", "8,5%", "10%"};
      if (v >= 7) l.columnCaptions.push_back("12,5%");
      l.columnCaptions.insert(l.columnCaptions.end(), {"17%", "20%", "razem"});
      l.oppPosition = num(Key::Opp);
      l.overpaymentPosition = num(Key::Overpay);
      l.yearPosition = num(Key::ExemptYear);
      l.exemptTaxPosition = num(Key::Exempt20);
      l.notice = NoticeOf(v).data();
      l.identityEditable = false;
    }
    return all;
  }();
  return layouts[static_cast<std::size_t>(variant)];
}

}  // namespace

PIT28MainPage::PIT28MainPage(PIT28Return& r) : MainPageBase(r, LayoutOf(r.Page.VariantIndex)), pg_(r.Page) {
  for (const PagePosition& p : PagePositionsOf(pg_.VariantIndex))
    positions_[p.number] = {static_cast<Row>(p.row), p.column};
  const std::vector<int> columns = ColumnsOf(pg_.VariantIndex >= 7, false);
  proportionAt = [this, columns](std::size_t k) { return pg_.Proportions[static_cast<std::size_t>(columns[k])]; };
}

CAmount& PIT28MainPage::P(int position) {
  const auto it = positions_.find(position);
  if (it == positions_.end()) return none_ = CAmount();
  return pg_.V(it->second.first, it->second.second);
}

void PIT28MainPage::AddPositionRows(QGridLayout* grid, int& row) {
  auto step = [this](void (PIT28Pg::*s)(bool)) { return RecalcStep(pg_, s); };
  const int v = pg_.VariantIndex;
  const int layout = v < 2 ? 0 : kVariants[v].layout;
  const int shift = v == 0 ? 1 : 0;
  auto num = [&](Key k) { return NumberOf(k, layout) ? NumberOf(k, layout) + shift : 0; };
  const std::vector<int> all = ColumnsOf(v >= 7, true);
  // The grid's column of a rate slot, the controls by the rising rates.
  auto gridColumn = [&](int slot) {
    return static_cast<int>(std::find(all.begin(), all.end(), slot) - all.begin());
  };
  auto rates = [&](const QString& label, Key key, bool with125, bool withTotal, int firstCtrl, int decimals = 2) {
    if (!num(key)) return;
    std::vector<Cell> cells;
    int n = num(key);
    for (int slot : ColumnsOf(with125 && v >= 7, withTotal))
      cells.push_back({gridColumn(slot), n++, firstCtrl + gridColumn(slot)});
    AddPositions(grid, row, label, cells, 0, 0, decimals);
  };
  auto single = [&](const QString& label, Key key, int ctrl, int decimals = 2) {
    if (num(key)) AddSingle(grid, row, label, num(key), ctrl, decimals);
  };
  auto entry = [&](const QString& label, Key key, int ctrl, std::function<void()> then) {
    if (num(key)) PositionEntry(grid, row, label, ctrl, num(key), 6, 2, std::move(then));
  };
  AddColumnCaptions(grid, row);
  rates(QStringLiteral("Przychody z działalności"), Key::Own, false, true, 2419);
  rates(QStringLiteral("Przychody ze spółek"), Key::Partner, false, true, 2429);
  std::vector<Cell> rental = {{gridColumn(kRental85), num(Key::Rental85), 2439},
                              {gridColumn(kTotal), num(Key::RentalTotal), 2441}};
  if (num(Key::Rental125)) rental.push_back({gridColumn(kRental125), num(Key::Rental125), 2440});
  AddPositions(grid, row, QStringLiteral("Przychody z najmu"), rental);
  rates(QStringLiteral("Przychody razem"), Key::TotalRow, true, true, 2442);
  AddProportions(grid, row, num(Key::Proportions), ColumnsOf(v >= 7, false).size());
  single(QStringLiteral("Straty z lat ubiegłych"), Key::Losses, 2510);
  single(QStringLiteral("Składki na ubezpieczenia społeczne"), Key::Social, 2511);
  entry(QStringLiteral("w tym zapłacone za granicą"), Key::SocialAbroad, 2512, nullptr);
  single(QStringLiteral("Odliczenia wykazane w PIT/O"), Key::PitO, 2513);
  single(QStringLiteral("Ulga odsetkowa"), Key::Interest, 2514);
  single(QStringLiteral("Wydatki mieszkaniowe"), Key::Housing, 2515);
  single(QStringLiteral("Odliczenia razem"), Key::DedTotal, 2477);
  rates(QStringLiteral("Odliczenia"), Key::DedCol, true, false, 2466);
  rates(QStringLiteral("Przychody po odliczeniach"), Key::AfterDed, true, false, 2478, 0);
  single(QStringLiteral("Razem po odliczeniach"), Key::AfterDedTotal, 2489, 0);
  rates(QStringLiteral("Zmniejszenia"), Key::Dec, false, true, 5031);
  single(QStringLiteral("Zmniejsz. na kolejne lata"), Key::DecCarried, 5041);
  rates(QStringLiteral("Po zmniejszeniach"), Key::AfterDec, false, true, 5042);
  rates(QStringLiteral("Zwiększenia"), Key::Inc, false, true, 5052);
  rates(QStringLiteral("Po zwiększeniach"), Key::AfterInc, false, true, 5062);
  rates(QStringLiteral("Do opodatkowania"), Key::Taxed, false, false, 5071, 0);
  rates(QStringLiteral("Ryczałt"), Key::Tax, true, false, 2492);
  single(QStringLiteral("Ryczałt razem"), Key::TaxTotal, 2503);
  entry(QStringLiteral("Doliczeni&a do ryczałtu"), Key::Additions, 2517, step(&PIT28Pg::RecalcLumpSum));
  entry(QStringLiteral("Podatek zapłacony za granicą"), Key::TaxAbroad, 2516, step(&PIT28Pg::RecalcLumpSum));
  single(QStringLiteral("Ryczałt"), Key::LumpSum, 2518);
  single(QStringLiteral("Składki na ubezpieczenie zdrowotne"), Key::Health, 2519);
  entry(QStringLiteral("w tym zapłacone za granicą"), Key::HealthAbroad, 2520, nullptr);
  single(QStringLiteral("Odliczenia od ryczałtu wykazane w PIT/O"), Key::PitOTax, 2521);
  single(QStringLiteral("Ulgi mieszkaniowe"), Key::HousingTax, 2522);
  single(QStringLiteral("Ryczałt należny"), Key::TaxDue, 2523, 0);
  AddExemptionBlock(grid, row, step(&PIT28Pg::RecalcPayment));
  single(QStringLiteral("Ryczałt zapłacony"), Key::Paid, 2528, 0);
  single(QStringLiteral("Do zapłaty"), Key::ToPay, 2529, 0);
  single(QStringLiteral("Nadpłata"), Key::Overpay, 2530, 0);
  std::vector<int> months;
  for (int m = 0; m < 11; ++m) months.push_back(num(Key::Months) + m);
  months.push_back(num(Key::December));
  AddMonths(grid, row, months);
}

}  // namespace PIT28_15
