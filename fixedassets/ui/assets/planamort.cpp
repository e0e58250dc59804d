#include "fixedassets/ui/assets/planamort.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdio>

#include "base/dates/clock.h"
#include "base/dates/monthnames.h"
#include "base/msgbox/msgbox.h"
#include "baseui/display/displaysettings.h"
#include "baseui/ui/controls/charts.h"
#include "baseui/ui/controls/checkbox.h"
#include "baseui/ui/controls/grid.h"
#include "baseui/ui/controls/numedit.h"
#include "baseui/ui/controls/radiobtn.h"
#include "baseui/ui/controls/staticctrls.h"
#include "baseui/ui/dialogs/ctrlid.h"
#include "baseui/ui/display/dialogfont.h"
#include "baseui/ui/helpers/qtext.h"
#include "database/pool/dbhelpers.h"
#include "firms/ui/uikit.h"
#include "fixedassets/assets/amortrows.h"
#include "fixedassets/assets/assetstore.h"
#include "fixedassets/ui/assets/assetdlgs.h"

namespace dao = platform::dao;

namespace {

constexpr const char* kSeasonal = "Użycie sezonowe";

std::string PlanPrintf(const char* format, double a) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, format, a);
  return buffer;
}

std::string PlanMoney(CAmount a, bool showZero) { return a.FormatEx(true, 2, showZero, false, true); }

CAmount PercentOfRate(std::int32_t rate) { return CAmount::FromRaw(std::int64_t{rate} * 100); }
std::int32_t RateOfPercent(CAmount percent) {
  return static_cast<std::int32_t>(percent.GetRaw() / 100);
}

// The list's rows in columns: the year, rate, coefficient and fixed
// write-off in fifths of the row, the seasonal note; separated by lines.
class RokDelegate : public QStyledItemDelegate {
 public:
  RokDelegate(CRokListBox* list) : QStyledItemDelegate(list), list_(list) {}
  void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const int row = index.row();
    if (row < 0 || row >= static_cast<int>(list_->Items().size())) return;
    const CRokItem& item = list_->Items()[static_cast<std::size_t>(row)];
    const bool dark = IsDarkScheme();
    const bool selected = option.state & QStyle::State_Selected;
    const QPalette& pal = option.palette;
    QColor back = dark ? QColor(32, 32, 32) : pal.color(QPalette::Base);
    QColor text = dark ? QColor(Qt::white) : pal.color(QPalette::Text);
    if (selected) {
      back = pal.color(QPalette::Highlight);
      text = pal.color(QPalette::HighlightedText);
    }
    const QRect r = option.rect;
    p->fillRect(r, back);
    p->setPen(text);
    const QString year = QString::number(item.year);
    const int yearWidth = static_cast<int>(option.fontMetrics.horizontalAdvance(year) * 1.5);
    const int fifth = r.width() / 5;
    int x = r.left() + 2;
    std::vector<int> edges;
    p->drawText(QRect(x, r.top(), yearWidth, r.height()), Qt::AlignLeft | Qt::AlignVCenter, year);
    x += yearWidth;
    const QString cells[] = {
        item.computed ? Q(PlanPrintf("%.2f", item.rate / 100.0) + "%") : QString(),
        item.computed ? Q(PlanPrintf("%.1f", item.coefficient / 100.0)) : QString(),
        item.computed ? QString() : Q(PlanMoney(item.fixedWriteOff, true))};
    for (const QString& cell : cells) {
      edges.push_back(x);
      p->drawText(QRect(x + 2, r.top(), fifth - 6, r.height()), Qt::AlignRight | Qt::AlignVCenter, cell);
      x += fifth;
    }
    edges.push_back(x);
    if (item.months != 4095)
      p->drawText(QRect(x + 4, r.top(), r.right() - x - 4, r.height()), Qt::AlignLeft | Qt::AlignVCenter,
                  QString::fromUtf8(kSeasonal));
    p->setPen(dark ? QColor(80, 80, 80) : pal.color(QPalette::Dark));
    for (int e : edges) p->drawLine(e, r.top(), e, r.bottom());
    if (option.state & QStyle::State_HasFocus) {
      QPen focus(text, 1, Qt::DotLine);
      p->setPen(focus);
      p->drawRect(r.adjusted(0, 0, -1, -1));
    }
  }

 private:
  CRokListBox* list_;
};

}  // namespace

CRokEditDlg::CRokEditDlg(int lowestYear, const CRokItem& rokItem, CoefficientCap cap, QWidget* parent)
    : BaseDlg(kTemplateId, 3, parent), item(rokItem), lowestYear_(lowestYear), cap_(std::move(cap)) {
  setWindowTitle(QStringLiteral("Warunki amortyzacji"));
  auto* column = new QVBoxLayout(Body());
  auto* grid = new QGridLayout;
  column->addLayout(grid);
  year_ = new QLineEdit(Body());
  year_->setMaxLength(4);
  year_->setValidator(new QIntValidator(0, 9999, year_));
  SetCtrlId(year_, 1053);
  auto* yearLabel = new QLabel(QStringLiteral("Od &roku:"), Body());
  yearLabel->setBuddy(year_);
  grid->addWidget(yearLabel, 0, 0);
  grid->addWidget(year_, 0, 1);
  computed_ = new CheckBox(QStringLiteral("Odpis roczny &wyliczany"), true, Body());
  SetCtrlId(computed_, 1054);
  grid->addWidget(computed_, 1, 0, 1, 3);
  valueLabel_ = new QLabel(Body());
  SetCtrlId(valueLabel_, 1068);
  rate_ = new CNumEdit(3, 2, true, true, Body());
  rate_->SetNonNegative(true);
  SetCtrlId(rate_, 1055);
  fixed_ = new CNumEdit(6, 2, true, true, Body());
  SetCtrlId(fixed_, 1071);
  grid->addWidget(valueLabel_, 2, 0);
  grid->addWidget(rate_, 2, 1);
  grid->addWidget(fixed_, 2, 2);
  coefficientLabel_ = new QLabel(QStringLiteral("Współczynni&k:"), Body());
  SetCtrlId(coefficientLabel_, 1070);
  coefficient_ = new CNumEdit(1, 1, true, true, Body());
  coefficient_->SetNonNegative(true);
  SetCtrlId(coefficient_, 1069);
  coefficientLabel_->setBuddy(coefficient_);
  grid->addWidget(coefficientLabel_, 3, 0);
  grid->addWidget(coefficient_, 3, 1);
  auto* group = new GroupBox(QStringLiteral("Miesiące używania"), Body());
  auto* months = new QGridLayout(group);
  for (int m = 0; m < 12; ++m) {
    months_[m] = new CheckBox(Q(GetMonthAbbrDot(m + 1)), true, group);
    SetCtrlId(months_[m], 1056 + m);
    months->addWidget(months_[m], m / 6, m % 6);
  }
  column->addWidget(group);
  connect(computed_, &QCheckBox::toggled, this, [this] { ShowKind(); });
}

void CRokEditDlg::ShowKind() {
  const bool computed = computed_->isChecked();
  valueLabel_->setText(computed ? QStringLiteral("&Stawka [%]:") : QStringLiteral("&Odpis roczny:"));
  valueLabel_->setBuddy(computed ? static_cast<QWidget*>(rate_) : fixed_);
  rate_->setVisible(computed);
  fixed_->setVisible(!computed);
  coefficientLabel_->setVisible(computed);
  coefficient_->setVisible(computed);
}

bool CRokEditDlg::OnInitDialog() {
  BaseDlg::OnInitDialog();
  year_->setText(QString::number(item.year));
  computed_->setChecked(item.computed);
  rate_->SetAmount(PercentOfRate(item.rate));
  fixed_->SetAmount(item.fixedWriteOff);
  coefficient_->SetAmount(CAmount::FromRaw(std::int64_t{item.coefficient} * 100));
  for (int m = 0; m < 12; ++m) months_[m]->setChecked(item.months & (1u << m));
  ShowKind();
  year_->setFocus();
  year_->selectAll();
  return false;
}

void CRokEditDlg::OnOK() {
  const int year = year_->text().toInt();
  if (year < lowestYear_) {
    RefuseField(year_, "Rok powinien być nie wcześniejszy niż " + std::to_string(lowestYear_));
    return;
  }
  const bool computed = computed_->isChecked();
  if (computed) {
    const CAmount percent = rate_->GetAmount();
    if (percent.IsNegative() || CAmount::FromParts(100, 0).Less(percent)) {
      RefuseField(rate_, LoadStringId(59399));
      return;
    }
    if (cap_.max < coefficient_->GetAmount().GetRaw() / 100) {
      RefuseField(coefficient_, cap_.message);
      return;
    }
    if (asset && !ConfirmRateAboveAnnex(rate_, asset->krst, asset->initialValue, RateOfPercent(percent))) return;
  } else if (!CAmount().Less(fixed_->GetAmount())) {
    RefuseField(fixed_, LoadStringId(59400));
    return;
  }
  std::uint16_t mask = 0;
  for (int m = 0; m < 12; ++m)
    if (months_[m]->isChecked()) mask |= static_cast<std::uint16_t>(1u << m);
  if (!mask) {
    RefuseField(months_[0], LoadStringId(59401));
    return;
  }
  item.year = static_cast<std::int16_t>(year);
  item.computed = computed;
  item.rate = computed ? RateOfPercent(rate_->GetAmount()) : 0;
  item.coefficient =
      computed ? static_cast<std::int32_t>(coefficient_->GetAmount().GetRaw() / 100) : 0;
  item.fixedWriteOff = computed ? CAmount() : fixed_->GetAmount();
  item.months = mask;
  EndDialog(IDOK);
}

CRokListBox::CRokListBox(QWidget* parent) : QListWidget(parent) {
  SetCtrlId(this, 1086);
  setItemDelegate(new RokDelegate(this));
}

std::string CRokListBox::AccessibleText(const CRokItem& c) {
  const std::string seasonal = c.months != 4095 ? kSeasonal : "";
  if (c.computed)
    return std::to_string(c.year) + "\t" + PlanPrintf("%3.2f", c.rate / 100.0) + "%\t" +
           PlanPrintf("%1.1f", c.coefficient / 100.0) + "\t\t" + seasonal;
  return std::to_string(c.year) + "\t\t\t" + PlanMoney(c.fixedWriteOff, true) + "\t" + seasonal;
}

void CRokListBox::SetItems(std::vector<CRokItem> items) {
  items_ = std::move(items);
  std::stable_sort(items_.begin(), items_.end(),
                   [](const CRokItem& a, const CRokItem& b) { return a.year < b.year; });
  Rebuild(items_.empty() ? -1 : 0);
}

void CRokListBox::Rebuild(int select) {
  clear();
  for (const CRokItem& item : items_) addItem(Q(AccessibleText(item)));
  if (select >= 0 && select < count()) setCurrentRow(select);
}

int CRokListBox::Find(int year, int except) const {
  for (std::size_t i = 0; i < items_.size(); ++i)
    if (items_[i].year == year && static_cast<int>(i) != except) return static_cast<int>(i);
  return -1;
}

void CRokListBox::Put(const CRokItem& item, int replace) {
  if (replace >= 0 && replace < static_cast<int>(items_.size()))
    items_.erase(items_.begin() + replace);
  const auto at = std::upper_bound(items_.begin(), items_.end(), item,
                                   [](const CRokItem& a, const CRokItem& b) { return a.year < b.year; });
  const int index = static_cast<int>(at - items_.begin());
  items_.insert(at, item);
  Rebuild(index);
}

void CRokListBox::Remove(int index) {
  if (index < 0 || index >= static_cast<int>(items_.size())) return;
  items_.erase(items_.begin() + index);
  Rebuild(items_.empty() ? -1 : std::max(0, index - 1));
}

CPAwpPg::CPAwpPg(CPlanAmortSheet& sheet) : BasePage(kTemplateId), sheet_(sheet) {
  SetTitle(QStringLiteral("Stan na początek '97"));
}

void CPAwpPg::CreateControls() {
  auto* column = new QVBoxLayout(this);
  auto* group = new GroupBox(QStringLiteral("Wartości zaktualizowane na początek 1997 roku:"), this);
  column->addWidget(group);
  FormRows rows(group);
  value_ = new CNumEdit(9, 2, true, true, group);
  value_->SetNonNegative(true);
  SetCtrlId(value_, 1084);
  writeOffs_ = new CNumEdit(9, 2, true, true, group);
  writeOffs_->SetNonNegative(true);
  SetCtrlId(writeOffs_, 1085);
  rows.Add(QStringLiteral("W&artość początkowa środka +\nwartość ulepszeń sprzed 1997 r.:"), value_);
  rows.Add(QStringLiteral("Suma &odpisów dokonanych przed 1997 r.:"), writeOffs_);
  column->addStretch(1);
  value_->SetAmount(sheet_.Asset().updatedValue1997);
  writeOffs_->SetAmount(sheet_.Asset().writeOffsBefore1997);
  for (CNumEdit* e : {value_, writeOffs_})
    connect(e, &CNumEdit::changed, this, [this] {
      SetModified();
      sheet_.Recompute();
    });
}

bool CPAwpPg::OnInitDialog() { return true; }

CAmount CPAwpPg::Value() const { return value_ ? value_->GetAmount() : sheet_.Asset().updatedValue1997; }
CAmount CPAwpPg::WriteOffs() const {
  return writeOffs_ ? writeOffs_->GetAmount() : sheet_.Asset().writeOffsBefore1997;
}

bool CPAwpPg::OnKillActive() {
  if (Value().Less(WriteOffs())) return RefuseField(value_, LoadStringId(65226));
  return true;
}

CPArokPg::CPArokPg(CPlanAmortSheet& sheet, bool degressive, std::vector<CRokItem> items)
    : BasePage(kTemplateId), sheet_(sheet), degressive_(degressive), initial_(std::move(items)) {
  SetTitle(QStringLiteral("Warunki amortyzacji"));
}

void CPArokPg::CreateControls() {
  auto* column = new QVBoxLayout(this);
  auto* method = new GroupBox(QStringLiteral("Metoda amortyzacji"), this);
  auto* m = new QHBoxLayout(method);
  linear_ = new RadioBtn(QStringLiteral("&Liniowa"), method);
  SetCtrlId(linear_, 1102);
  degressiveBtn_ = new RadioBtn(QStringLiteral("De&gresywna"), method);
  SetCtrlId(degressiveBtn_, 1135);
  m->addWidget(linear_);
  m->addWidget(degressiveBtn_);
  m->addStretch(1);
  (degressive_ ? degressiveBtn_ : linear_)->setChecked(true);
  column->addWidget(method);
  auto* heads = new QHBoxLayout;
  for (const char* h : {"Od roku", "Stawka", "Współczynnik", "Odpis roczny"})
    heads->addWidget(new QLabel(QString::fromUtf8(h), this), 1);
  column->addLayout(heads);
  list_ = new CRokListBox(this);
  list_->setMinimumSize(DialogUnits::Of(font()).X(240), DialogUnits::Of(font()).Y(80));
  list_->SetItems(initial_);
  column->addWidget(list_, 1);
  auto* buttons = new QHBoxLayout;
  auto* add = new QPushButton(QStringLiteral("&Dopisz..."), this);
  SetCtrlId(add, 1087);
  edit_ = new QPushButton(QStringLiteral("&Edytuj..."), this);
  SetCtrlId(edit_, 1088);
  delete_ = new QPushButton(QStringLiteral("&Usuń"), this);
  SetCtrlId(delete_, 4);
  buttons->addWidget(add);
  buttons->addWidget(edit_);
  buttons->addWidget(delete_);
  buttons->addStretch(1);
  column->addLayout(buttons);
  connect(add, &QPushButton::clicked, this, [this] { Add(); });
  connect(edit_, &QPushButton::clicked, this, [this] { Edit(); });
  connect(delete_, &QPushButton::clicked, this, [this] { Delete(); });
  connect(list_, &QListWidget::itemDoubleClicked, this, [this] { Edit(); });
  connect(list_, &QListWidget::currentRowChanged, this, [this] {
    edit_->setEnabled(list_->currentRow() >= 0);
    delete_->setEnabled(list_->currentRow() >= 0);
  });
  for (RadioBtn* b : {linear_, degressiveBtn_})
    connect(b, &QRadioButton::clicked, this, [this] {
      if (degressiveBtn_->isChecked() && !degressive_) {
        const std::string refusal = DegressiveRefusal(sheet_.Asset().krst);
        if (!refusal.empty()) {
          linear_->setChecked(true);
          RefuseField(degressiveBtn_, refusal);
          return;
        }
      }
      degressive_ = degressiveBtn_->isChecked();
      Changed();
    });
  edit_->setEnabled(list_->currentRow() >= 0);
  delete_->setEnabled(list_->currentRow() >= 0);
}

const std::vector<CRokItem>& CPArokPg::Items() const { return list_ ? list_->Items() : initial_; }

CoefficientCap CPArokPg::Cap() const { return CoefficientCapOf(degressive_, sheet_.Asset().krst); }

bool CPArokPg::CoefficientsHold() {
  const CoefficientCap cap = Cap();
  for (const CRokItem& item : Items())
    if (item.computed && cap.max < item.coefficient) {
      MsgBox(cap.message, MB_OK | MB_ICONEXCLAMATION);
      return false;
    }
  return true;
}

void CPArokPg::Changed() {
  edit_->setEnabled(list_->currentRow() >= 0);
  delete_->setEnabled(list_->currentRow() >= 0);
  SetModified();
  sheet_.Recompute();
}

namespace {
int LowestYear(const AssetRow& a) { return std::max(1997, PackedYear(a.accepted)); }
}  // namespace

void CPArokPg::Add() {
  CRokItem fresh;
  fresh.year = static_cast<std::int16_t>(std::max(LowestYear(sheet_.Asset()), GetToday().year()));
  fresh.coefficient = 100;
  CRokEditDlg dlg(LowestYear(sheet_.Asset()), fresh, Cap(), this);
  dlg.asset = &sheet_.Asset();
  if (dlg.DoModal() != IDOK) return;
  const int existing = list_->Find(dlg.item.year);
  if (existing >= 0) {
    MsgBoxId(59402, MB_OK | MB_ICONEXCLAMATION);
    list_->setCurrentRow(existing);
    return;
  }
  list_->Put(dlg.item);
  Changed();
}

void CPArokPg::Edit() {
  const int row = list_->currentRow();
  if (row < 0) return;
  CRokEditDlg dlg(LowestYear(sheet_.Asset()), list_->Items()[static_cast<std::size_t>(row)], Cap(), this);
  dlg.asset = &sheet_.Asset();
  if (dlg.DoModal() != IDOK) return;
  const int existing = list_->Find(dlg.item.year, row);
  if (existing >= 0) {
    MsgBoxId(59402, MB_OK | MB_ICONEXCLAMATION);
    list_->setCurrentRow(existing);
    return;
  }
  list_->Put(dlg.item, row);
  Changed();
}

void CPArokPg::Delete() {
  const int row = list_->currentRow();
  if (row < 0) return;
  if (MsgBoxId(59417, MB_YESNO | MB_ICONQUESTION) != IDYES) return;
  list_->Remove(row);
  Changed();
}

CPAplanPg::CPAplanPg(CPlanAmortSheet& sheet) : BasePage(kTemplateId), sheet_(sheet) {
  SetTitle(QStringLiteral("Odpisy amortyzacyjne"));
}

void CPAplanPg::CreateControls() {
  auto* column = new QVBoxLayout(this);
  grid_ = new CGrid(this);
  grid_->CreateInDialog(this, 1063, QRect());
  grid_->setMinimumSize(DialogUnits::Of(font()).X(300), DialogUnits::Of(font()).Y(170));
  column->addWidget(grid_, 1);
  info_ = new QLabel(this);
  SetCtrlId(info_, 1089);
  column->addWidget(info_);
  costs_ = new CheckBox(
      QStringLiteral("Pokaż tylko &koszty (nie całe odpisy stanowią koszty uzyskania przychodów)"), true,
      this);
  SetCtrlId(costs_, 1064);
  column->addWidget(costs_);
  connect(costs_, &QCheckBox::toggled, this, [this] { Fill(); });
}

void CPAplanPg::Fill() {
  if (!grid_) return;
  const CAmort& a = sheet_.Schedule();
  const bool costs = costs_->isChecked();
  costs_->setVisible(!a.IsAllCost());
  const bool empty = a.ZeroRate() || a.WrittenOffBefore1997();
  const int first = a.FirstYear();
  const int last = std::min(a.EndDate() ? PackedYear(a.EndDate()) : CAmort::kLastYear, CAmort::kLastYear);
  const int years = empty ? 1 : std::max(0, last - first + 1);
  grid_->SetSize(15, 1 + years, 1);
  grid_->SetColumnWidth(0, 26);
  for (int m = 1; m <= 12; ++m) grid_->SetCellText(m, 0, Q(GetMonthAbbrDot(m)));
  grid_->SetCellText(14, 0, QStringLiteral("Razem:"));
  for (int c = 1; c <= years && !empty; ++c) {
    const int year = first + c - 1;
    grid_->SetColumnWidth(c, 53);
    grid_->SetColumnStyle(c, CGrid::kRight);
    grid_->SetCellText(0, c, QString::number(year));
    for (int m = 1; m <= 12; ++m) grid_->SetCellText(m, c, Q(a.MonthWriteOffText(year, m, costs)));
    grid_->SetCellText(14, c, Q(PlanMoney(a.YearTotal(year, costs), false)));
  }
  std::string info;
  if (a.WrittenOffBefore1997())
    info = "Zamortyzowano przed 1997";
  else if (empty)
    info = "Plan amortyzacji jest pusty (zerowa stawka?)";
  else if (a.Liquidated())
    info = "Środek trwały zlikwidowany przed całkowitym zamortyzowaniem";
  else if (a.EndDate() == 0 || PackedYear(a.EndDate()) > CAmort::kLastYear)
    info = costs ? "Koszty po roku 2046 wynoszą " + PlanMoney(a.RemainingCost(), true) + " zł"
                 : "Do zamortyzowania po roku 2046 pozostało " + PlanMoney(a.Remaining(), true) + " zł";
  else
    info = "Data całkowitego zamortyzowania środka trwałego: " +
           CMonth(PackedYear(a.EndDate()), PackedMonth(a.EndDate())).Format();
  info_->setText(Q(info));
}

CPAWartPg::CPAWartPg(CPlanAmortSheet& sheet) : BasePage(kTemplateId), sheet_(sheet) {
  SetTitle(QStringLiteral("Wartość środka"));
}

void CPAWartPg::CreateControls() {
  auto* column = new QVBoxLayout(this);
  grid_ = new CGrid(this);
  grid_->CreateInDialog(this, 1063, QRect());
  grid_->setMinimumSize(DialogUnits::Of(font()).X(300), DialogUnits::Of(font()).Y(120));
  column->addWidget(grid_, 1);
  chart_ = new CGraph(this);
  SetCtrlId(chart_, 1115);
  chart_->setMinimumHeight(DialogUnits::Of(font()).Y(60));
  column->addWidget(chart_, 1);
}

void CPAWartPg::Fill() {
  if (!grid_) return;
  const CAmort& a = sheet_.Schedule();
  const bool empty = a.ZeroRate() || a.WrittenOffBefore1997();
  const PackedDate accepted = sheet_.Asset().accepted;
  const bool december = PackedMonth(accepted) == 12;
  const int first = a.FirstYear() - (december ? 1 : 0);
  const int last = std::min(a.EndDate() ? PackedYear(a.EndDate()) : CAmort::kLastYear, CAmort::kLastYear);
  const int years = empty ? 1 : std::max(0, last - first + 1);
  grid_->SetSize(13, 1 + years, 1);
  grid_->SetColumnWidth(0, 24);
  for (int m = 1; m <= 12; ++m) grid_->SetCellText(m, 0, Q(GetMonthAbbrDot(m)));
  chart_->setVisible(!empty);
  if (empty) return;
  chart_->SetSize(1, years * 12);
  for (int c = 1; c <= years; ++c) {
    const int year = first + c - 1;
    grid_->SetColumnWidth(c, 53);
    grid_->SetColumnStyle(c, CGrid::kRight);
    grid_->SetCellText(0, c, QString::number(year));
    chart_->SetLabel((c - 1) * 12, QString::number(year));
    for (int m = 1; m <= 12; ++m) {
      grid_->SetCellText(m, c, Q(a.MonthValueText(year, m)));
      chart_->SetValue(0, (c - 1) * 12 + m - 1, a.MonthValue(year, m).ToDouble());
    }
  }
}

CPlanAmortSheet::CPlanAmortSheet(dao::CdbDatabase& db, const AssetRow& asset,
                                 const SuspensionList& suspensions, QWidget* parent)
    : BaseSheet(59416, 3, parent), db_(db), asset_(asset), suspensions_(suspensions) {
  setWindowTitle(Q(LoadStringId(59416) + " (" + asset.description + ")"));
}

CPlanAmortSheet::~CPlanAmortSheet() = default;

bool CPlanAmortSheet::Load() {
  std::vector<CRokItem> items;
  try {
    items = ReadYearConditions(db_, asset_.id);
    improvements_ = ReadImprovements(db_, asset_.id);
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);
    return false;
  }
  if (Before1997()) wp_ = std::make_unique<CPAwpPg>(*this);
  rok_ = std::make_unique<CPArokPg>(*this, asset_.degressive, std::move(items));
  plan_ = std::make_unique<CPAplanPg>(*this);
  value_ = std::make_unique<CPAWartPg>(*this);
  if (wp_) AddPage(wp_.get());
  AddPage(rok_.get());
  AddPage(plan_.get());
  AddPage(value_.get());
  return true;
}

bool CPlanAmortSheet::OnInitDialog() {
  BaseSheet::OnInitDialog();
  amort_.Reset();
  Recompute();
  SetActivePage(plan_.get());
  return true;
}

void CPlanAmortSheet::Recompute() {
  AmortInputs in = asset_.Inputs();
  in.updatedValue1997 = wp_ ? wp_->Value() : CAmount();
  in.writeOffsBefore1997 = wp_ ? wp_->WriteOffs() : CAmount();
  amort_.SetInputs(in);
  amort_.LoadYearConditions(rok_->Items());
  amort_.SetImprovements(improvements_);
  amort_.Compute(rok_->Degressive(), suspensions_);
  plan_->Fill();
  value_->Fill();
}

void CPlanAmortSheet::OnCommand(int id) {
  if (id != IDOK) {
    BaseSheet::OnCommand(id);
    return;
  }
  BasePage* page = GetActivePage();
  if (page && !page->OnKillActive()) return;
  if (wp_ && !wp_->OnKillActive()) {
    SetActivePage(wp_.get());
    return;
  }
  // A coefficient entered before the method changed.
  if (!rok_->CoefficientsHold()) {
    SetActivePage(rok_.get());
    return;
  }
  if (!SaveAssetPlan(db_, asset_.id, wp_ ? wp_->Value() : CAmount(),
                     wp_ ? wp_->WriteOffs() : CAmount(), rok_->Items(), rok_->Degressive()))
    return;
  EndDialog(IDOK);
}
