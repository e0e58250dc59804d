#include "payroll/compute/payrollyears.h"
#include "payroll/ui/employees/parambro.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

#include "base/app/workmonth.h"
#include "base/msgbox/msgbox.h"
#include "baseui/ui/controls/basecombo.h"
#include "baseui/ui/controls/checkbox.h"
#include "baseui/ui/controls/numeditfamily.h"
#include "baseui/ui/controls/pushbtn.h"
#include "baseui/ui/dialogs/ctrlid.h"
#include "baseui/ui/dialogs/monthinputdlg.h"
#include "baseui/ui/helpers/qtext.h"
#include "payroll/ui/employees/pagekit.h"

namespace {

int MonthKey(const CMonth& m) { return m.year() << 16 | m.month(); }
CMonth MonthOfKey(int key) { return CMonth(key >> 16, key & 0xFFFF); }

int& LastParamPage() {
  static int page = 0;
  return page;
}

using F = CParamPage::Field;
using K = CParamPage::Kind;

F AmountField(int id, CAmount ParmsRec::*m) { return {id, K::kAmount, m, nullptr}; }
F RateField(int id, K kind, CRatio ParmsRec::*m) { return {id, kind, nullptr, m}; }

// "Podatki".
class CParamPgTax : public CParamPage {
 public:
  explicit CParamPgTax(ParmsRec& r) : CParamPage(732, QStringLiteral("Podatki"), r) {}

 protected:
  void CreateControls() override {
    int row = 0;
    AddField(AmountField(1957, &ParmsRec::koszt_prac), row++, 1, QStringLiteral("Miesięczne koszty pracownika:"));
    AddField(AmountField(1958, &ParmsRec::koszt_prac2), row++, 1, QStringLiteral("Podwyższone koszty pracownika:"));
    AddField(AmountField(1959, &ParmsRec::kwota_wolna), row++, 1,
             QStringLiteral("Miesięczna kwota wolna odliczana od zaliczki:"));
    AddField(RateField(1960, K::kWholePercent, &ParmsRec::rt_koszt_umow), row++, 1,
             QStringLiteral("Koszty uzyskania przychodów od umów:"));
    AddField(RateField(1961, K::kWholePercent, &ParmsRec::rt_koszt_autor), row++, 1,
             QStringLiteral("Autorskie koszty uzyskania przychodów:"));
    AddField(RateField(1965, K::kPercent, &ParmsRec::rt_platnik), row++, 1, QStringLiteral("Wynagrodzenie płatnika:"));
    round_ = new DropList(this);
    SetCtrlId(round_, 1964);
    round_->addItems({QStringLiteral("1 zł"), QStringLiteral("10 gr"), QStringLiteral("1 gr")});
    auto* label = new QLabel(QStringLiteral("Zaliczki na podatek zaokrąglać do:"), this);
    label->setBuddy(round_);
    Grid()->addWidget(label, row, 0, Qt::AlignRight);
    Grid()->addWidget(round_, row++, 1);
    AddField(RateField(1962, K::kWholePercent, &ParmsRec::rt_ryczalt), row++, 1,
             QStringLiteral("Stawka podatku zryczałtowanego:"));
    AddField(AmountField(1963, &ParmsRec::prog_ryczaltu), row++, 1,
             QStringLiteral("Miesięczny limit przychodu objętego ryczałtem:"));
    Grid()->setRowStretch(row, 1);
    MarkModifiedOnEdits(this);
  }
  void ExchangeExtra(bool save) override {
    if (save)
      record_.zal_round = static_cast<std::uint8_t>(std::max(0, round_->currentIndex()));
    else
      round_->setCurrentIndex(std::min<int>(record_.zal_round, 2));
  }

 private:
  DropList* round_ = nullptr;
};

// "Ubezpieczenia".
class CParamPgUb : public CParamPage {
 public:
  CParamPgUb(ParmsRec& r, bool deductibleShown)
      : CParamPage(731, QStringLiteral("Ubezpieczenia"), r), deductibleShown_(deductibleShown) {}

 protected:
  void CreateControls() override {
    QGridLayout* g = Grid();
    g->addWidget(new QLabel(QStringLiteral("pracodawcę"), this), 0, 1, Qt::AlignCenter);
    g->addWidget(new QLabel(QStringLiteral("pracownika"), this), 0, 2, Qt::AlignCenter);
    AddField(RateField(1947, K::kPercent, &ParmsRec::rt_er_emeryt), 1, 1,
             QStringLiteral("Stopa składki emerytalnej płaconej przez:"));
    AddField(RateField(1946, K::kPercent, &ParmsRec::rt_ee_emeryt), 1, 2);
    AddField(RateField(1949, K::kPercent, &ParmsRec::rt_er_rent), 2, 1,
             QStringLiteral("Stopa składki rentowej płaconej przez:"));
    AddField(RateField(1948, K::kPercent, &ParmsRec::rt_ee_rent), 2, 2);
    int row = 3;
    AddField(RateField(1950, K::kPercent, &ParmsRec::rt_chorob), row++, 2, QStringLiteral("Stopa składki chorobowej:"));
    AddField(RateField(1951, K::kPercent, &ParmsRec::rt_wypad), row++, 1, QStringLiteral("Stopa składki wypadkowej:"));
    AddField(RateField(1952, K::kPercent, &ParmsRec::rt_zdrow), row++, 2,
             QStringLiteral("Stopa składki na ubezpieczenie zdrowotne:"));
    CNumEdit* deductible = AddField(RateField(1973, K::kPercent, &ParmsRec::rt_zdrow_odl), row++, 2,
                                    QStringLiteral(".. zdrowotne, odliczane od podatku dochodowego:"));
    deductible->setEnabled(deductibleShown_);
    AddField(RateField(1955, K::kPercent, &ParmsRec::rt_fp), row++, 1, QStringLiteral("Stopa składki na FP:"));
    AddField(RateField(1956, K::kPercent, &ParmsRec::rt_fgsp), row++, 1, QStringLiteral("Stopa składki na FGŚP:"));
    AddField(AmountField(1953, &ParmsRec::max_podst_emeryt), row++, 1,
             QStringLiteral("Max. roczna podstawa emerytalnego i rentowego:"));
    AddField(AmountField(1944, &ParmsRec::min_podst), row++, 1,
             QStringLiteral("Minimalna podstawa dla prowadzących działalność:"));
    AddField(AmountField(1945, &ParmsRec::min_podst_zdrow), row++, 1,
             QStringLiteral("Minimalna podstawa ubezpieczenia zdrowotnego:"));
    AddField(AmountField(1954, &ParmsRec::max_podst_chorob), row++, 1,
             QStringLiteral("Max. m-czna podstawa chorobowego dobrowolnego:"));
    reduce_ = new CheckBox(QStringLiteral("Obniżenie składki na ubezpieczenie zdrowotne\ndo wysokości podatku należnego"),
                           true, this);
    SetCtrlId(reduce_, 1974);
    g->addWidget(reduce_, row++, 0, 1, 3);
    g->setRowStretch(row, 1);
    MarkModifiedOnEdits(this);
  }
  void ExchangeExtra(bool save) override {
    if (save)
      record_.obniz_zdrow = reduce_->isChecked() ? 1 : 0;
    else
      reduce_->setChecked(record_.obniz_zdrow != 0);
  }

 private:
  bool deductibleShown_;
  CheckBox* reduce_ = nullptr;
};

// "Zasiłki".
class CParamPgZas : public CParamPage {
 public:
  explicit CParamPgZas(ParmsRec& r) : CParamPage(733, QStringLiteral("Zasiłki"), r) {}

 protected:
  void CreateControls() override {
    AddField(AmountField(1966, &ParmsRec::zasil_rodzin1), 0, 1,
             QStringLiteral("Zasiłek rodzinny na dziecko do 5 lat:"));
    AddField(AmountField(1967, &ParmsRec::zasil_rodzin2), 1, 1,
             QStringLiteral("Zasiłek rodzinny na dziecko od 5 do 18 lat:"));
    AddField(AmountField(1968, &ParmsRec::zasil_rodzin3), 2, 1,
             QStringLiteral("Zasiłek rodzinny na dziecko od 18 do 24 lat:"));
    AddField(AmountField(1969, &ParmsRec::zasil_pieleg), 3, 1, QStringLiteral("Zasiłek pielęgnacyjny:"));
    Grid()->setRowStretch(4, 1);
    MarkModifiedOnEdits(this);
  }
};

// "Prawo pracy": its rates must fit a rate before the page can be left.
class CParamPgLaw : public CParamPage {
 public:
  explicit CParamPgLaw(ParmsRec& r) : CParamPage(734, QStringLiteral("Prawo pracy"), r) {}

  bool OnKillActive() override {
    for (int id : {1975, 1976, 1950}) {
      CNumEdit* edit = Edit(id);
      if (edit->text().isEmpty() || edit->GetShort() == CRatio::kNullValue) {
        MsgBoxId(65287);
        FocusField(edit);
        return false;
      }
    }
    return CParamPage::OnKillActive();
  }

 protected:
  void CreateControls() override {
    AddField(AmountField(1970, &ParmsRec::placa_min), 0, 1, QStringLiteral("Minimalne wynagrodzenie za pracę:"));
    AddField(RateField(1975, K::kPercent3, &ParmsRec::rt_min_wynagr1), 1, 1,
             QStringLiteral("Stopa min. wynagrodzenia w I roku zatrudnienia:"));
    AddField(RateField(1976, K::kPercent3, &ParmsRec::rt_min_wynagr2), 2, 1,
             QStringLiteral("Stopa min. wynagrodzenia w II roku zatrudnienia:"));
    AddField(RateField(1950, K::kPercent3, &ParmsRec::rt_wynagr_chorob), 3, 1,
             QStringLiteral("Wynagrodzenie chorobowe:"));
    Grid()->setRowStretch(4, 1);
    MarkModifiedOnEdits(this);
  }
};

// "PPK".
class CParamPgPPK : public CParamPage {
 public:
  explicit CParamPgPPK(ParmsRec& r) : CParamPage(735, QStringLiteral("PPK"), r) {}

 protected:
  void CreateControls() override {
    QGridLayout* g = Grid();
    g->addWidget(new QLabel(QStringLiteral("pracodawcy"), this), 0, 1, Qt::AlignCenter);
    g->addWidget(new QLabel(QStringLiteral("pracownika"), this), 0, 2, Qt::AlignCenter);
    AddField(RateField(1982, K::kUPercent, &ParmsRec::ppk0_er), 1, 1, QStringLiteral("Stopa wpłaty podstawowej:"));
    AddField(RateField(1981, K::kUPercent, &ParmsRec::ppk0_ee), 1, 2);
    AddField(RateField(1983, K::kUPercent, &ParmsRec::ppk0_ee_min), 2, 2,
             QStringLiteral("Minimalna stopa wpłaty podstawowej:"));
    AddField(RateField(1988, K::kUPercent, &ParmsRec::ppk1_er_max), 3, 1,
             QStringLiteral("Maksymalna stopa wpłaty dodatkowej:"));
    AddField(RateField(1987, K::kUPercent, &ParmsRec::ppk1_ee_max), 3, 2);
    g->setRowStretch(4, 1);
    MarkModifiedOnEdits(this);
  }
};

}  // namespace

// The history window.

CParamBro::CParamBro(QWidget* parent) : BaseDlg(kTemplateId, 4, parent) {
  setWindowTitle(QStringLiteral("Historia parametrów"));
}

CParamBro::~CParamBro() = default;

void CParamBro::CreateControls() {
  auto* outer = new QHBoxLayout(Body());
  auto* left = new QVBoxLayout;
  auto* label = new QLabel(QStringLiteral("&Miesiąc wprowadzenia:"), Body());
  list_ = new QListWidget(Body());
  SetCtrlId(list_, kList);
  list_->setMinimumSize(160, 200);
  label->setBuddy(list_);
  left->addWidget(label);
  left->addWidget(list_, 1);
  outer->addLayout(left, 1);
  auto* buttons = new QVBoxLayout;
  auto* add = new PushBtn(QStringLiteral("&Nowe..."), Body());
  edit_ = new PushBtn(QStringLiteral("&Edytuj..."), Body());
  delete_ = new PushBtn(QStringLiteral("&Usuń"), Body());
  SetCtrlId(add, kNew);
  SetCtrlId(edit_, kEdit);
  SetCtrlId(delete_, kDelete);
  // Enter is "&Edytuj..." (IDOK), never the button last clicked.
  for (PushBtn* b : {add, edit_, delete_}) {
    b->setAutoDefault(false);
    buttons->addWidget(b);
  }
  buttons->addStretch(1);
  outer->addLayout(buttons);
  connect(add, &QPushButton::clicked, this, [this] { OnCommand(kNew); });
  connect(edit_, &QPushButton::clicked, this, [this] { OnCommand(kEdit); });
  connect(delete_, &QPushButton::clicked, this, [this] { OnCommand(kDelete); });
  connect(list_, &QListWidget::itemDoubleClicked, this, [this] { OnCommand(kEdit); });
  connect(list_, &QListWidget::currentRowChanged, this, [this] { UpdateButtons(); });
}

bool CParamBro::OnInitDialog() {
  BaseDlg::OnInitDialog();
  if (!FillList()) {
    EndDialog(IDCANCEL);
    return false;
  }
  if (list_->count() > 0) list_->setCurrentRow(list_->count() - 1);
  if (!caption.isEmpty()) setWindowTitle(caption);
  UpdateButtons();
  list_->setFocus();
  return false;
}

void CParamBro::UpdateButtons() {
  const bool selected = list_->currentRow() >= 0;
  edit_->setEnabled(selected);
  delete_->setEnabled(selected);
}

std::vector<CMonth> CParamBro::Months() const {
  std::vector<CMonth> months;
  for (int i = 0; i < list_->count(); ++i) months.push_back(MonthOfKey(list_->item(i)->data(Qt::UserRole).toInt()));
  return months;
}

void CParamBro::AddMonthItem(const CMonth& month) {
  auto* item = new QListWidgetItem(Q(month.Format()), list_);
  item->setData(Qt::UserRole, MonthKey(month));
}

int CParamBro::FindMonth(const CMonth& month, bool insert) {
  const int key = MonthKey(month);
  int low = 0, high = list_->count();
  while (low < high) {
    const int mid = (low + high) / 2;
    if (list_->item(mid)->data(Qt::UserRole).toInt() < key)
      low = mid + 1;
    else
      high = mid;
  }
  if (low < list_->count() && list_->item(low)->data(Qt::UserRole).toInt() == key) return low;
  if (!insert) return -1;
  auto* item = new QListWidgetItem(Q(month.Format()));
  item->setData(Qt::UserRole, key);
  list_->insertItem(low, item);
  return low;
}

void CParamBro::OnCommand(int id) {
  switch (id) {
    case kNew:
      OnNew();
      return;
    case kDelete:
      OnDelete();
      return;
    default:
      BaseDlg::OnCommand(id);
  }
}

void CParamBro::OnOK() {
  // "&Edytuj..." is the dialog's IDOK; the window closes only by Cancel.
  if (QListWidgetItem* item = list_->currentItem())
    EditSelectedMonth(MonthOfKey(item->data(Qt::UserRole).toInt()));
}

void CParamBro::OnNew() {
  // The month being worked on, as every other default period.
  short year = 0;
  std::uint8_t workMonth = 0;
  GetWorkMonth(&year, &workMonth);
  CMonth month(year, workMonth);
  if (!InputMonth(&month)) return;
  const bool saved = EditMonth(month);
  const int at = FindMonth(month, saved);
  if (at >= 0) list_->setCurrentRow(at);
  UpdateButtons();
}

void CParamBro::OnDelete() {
  const int row = list_->currentRow();
  if (row < 0) return;
  if (MsgBoxId(65189, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES) return;
  if (!DeleteMonth(MonthOfKey(list_->item(row)->data(Qt::UserRole).toInt()))) return;
  delete list_->takeItem(row);
  if (list_->count() > 0) list_->setCurrentRow(std::min(row, list_->count() - 1));
  UpdateButtons();
}

// The global parameters.

bool CGlobalParamBro::FillList() {
  std::vector<CMonth> months;
  if (!LoadParmsMonths(months)) return false;
  for (const CMonth& m : months) AddMonthItem(m);
  return true;
}

bool CGlobalParamBro::DeleteMonth(const CMonth& month) {
  ParmsRec r;
  return r.DeleteForMonth(month);
}

bool CGlobalParamBro::EditMonth(const CMonth& month) {
  ParmsRec r;
  if (r.LoadForMonth(month) < 0) return false;
  CParamSheet sheet(month, r, QStringLiteral("Parametry %1").arg(Q(month.Format())), this);
  if (sheet.DoModal() != IDOK) return false;
  return r.SaveForMonth(month);
}

// The pages.

CParamPage::CParamPage(unsigned templateId, const QString& title, ParmsRec& record, QWidget* parent)
    : BasePage(templateId, 0, parent), record_(record), grid_(new QGridLayout(this)) {
  SetTitle(title);
}

CNumEdit* CParamPage::Edit(int ctrlId) const { return FindCtrlAs<CNumEdit>(this, ctrlId); }

CNumEdit* CParamPage::AddField(const Field& field, int row, int column, const QString& label) {
  CNumEdit* edit = nullptr;
  switch (field.kind) {
    case kAmount:
      edit = new CNumEdit6d2(this, true);
      break;
    case kWholePercent:
      edit = new CNumEdit2d0(this);
      break;
    case kPercent:
      edit = new CNumEdit2d2(this);
      break;
    case kPercent3:
      edit = new CNumEdit3d2(this);
      break;
    case kUPercent:
      edit = new UNumEdit2d2(this, true);
      break;
  }
  PlaceNumEdit(grid_, edit, field.id, row, column);
  if (!label.isEmpty()) {
    auto* l = new QLabel(label, this);
    l->setBuddy(edit);
    grid_->addWidget(l, row, 0, Qt::AlignRight);
  }
  if (field.kind != kAmount && !grid_->itemAtPosition(row, 3))
    grid_->addWidget(new QLabel(QStringLiteral("%"), this), row, 3);
  fields_.push_back(field);
  return edit;
}

bool CParamPage::OnInitDialog() {
  DoDataExchange(false);
  return true;
}

bool CParamPage::DoDataExchange(bool save) {
  for (const Field& f : fields_) {
    CNumEdit* edit = Edit(f.id);
    if (f.amount) {
      if (save)
        record_.*f.amount = EditAmount(edit);
      else
        edit->SetAmount(record_.*f.amount);
    } else if (save) {
      record_.*f.rate = EditRate(edit);
    } else {
      edit->SetShort((record_.*f.rate).GetValue());
    }
  }
  ExchangeExtra(save);
  return true;
}

// The sheet.

CParamSheet::CParamSheet(const CMonth& month, ParmsRec& record, const QString& caption, QWidget* parent)
    : BaseSheet(caption, 7, parent, static_cast<unsigned>(LastParamPage())) {
  pages_.push_back(std::make_unique<CParamPgTax>(record));
  pages_.push_back(std::make_unique<CParamPgUb>(record, PayrollRulesOf(month.year(), month.month()).healthDeducted));
  pages_.push_back(std::make_unique<CParamPgZas>(record));
  pages_.push_back(std::make_unique<CParamPgLaw>(record));
  pages_.push_back(std::make_unique<CParamPgPPK>(record));
  for (auto& p : pages_) AddPage(p.get(), p->GetTemplateId());
}

CParamSheet::~CParamSheet() = default;

void CParamSheet::OnCommand(int id) {
  if (id == IDOK) {
    BasePage* active = GetActivePage();
    if (active && !active->OnKillActive()) return;
    for (auto& p : pages_)
      if (p->IsInitialized()) p->UpdateData(true);
    LastParamPage() = GetActiveIndex();
    SetSheetModified(false);
    EndDialog(IDOK);
    return;
  }
  if (id == IDCANCEL) LastParamPage() = GetActiveIndex();
  BaseSheet::OnCommand(id);
}
