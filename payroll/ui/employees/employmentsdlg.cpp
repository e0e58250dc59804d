#include "payroll/ui/employees/employmentsdlg.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QVBoxLayout>
#include <algorithm>

#include "base/amount/fraction.h"
#include "base/dates/monthnames.h"
#include "base/msgbox/msgbox.h"
#include "base/text/utf8.h"
#include "baseui/display/displaysettings.h"
#include "baseui/ui/controls/checkbox.h"
#include "baseui/ui/controls/datecombo.h"
#include "baseui/ui/controls/numeditfamily.h"
#include "baseui/ui/controls/pushbtn.h"
#include "baseui/ui/dialogs/codelookup.h"
#include "baseui/ui/dialogs/ctrlid.h"
#include "baseui/ui/helpers/mainwindow.h"
#include "baseui/ui/helpers/qtext.h"
#include "firms/ui/uikit.h"
#include "payroll/employees/contracttext.h"
#include "payroll/records/eeparms.h"
#include "payroll/records/parms.h"
#include "payroll/ui/employees/pagekit.h"

namespace {

QString FractionText(long n, long d) { return QStringLiteral("%1/%2").arg(n).arg(d); }

}  // namespace

// The rows of the list.
class EmploymentRowDelegate : public QStyledItemDelegate {
 public:
  explicit EmploymentRowDelegate(CEmploymentListBox* list) : QStyledItemDelegate(list), list_(list) {}

  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override {
    // 8 dialog units and a pixel.
    return QSize(option.rect.width(), QFontMetrics(option.font).height() + 1);
  }

  void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const bool selected = (option.state & QStyle::State_Selected) != 0;
    QColor back = option.palette.color(QPalette::Base);
    QColor text = option.palette.color(QPalette::Text);
    if (selected) {
      back = option.palette.color(QPalette::Highlight);
      text = option.palette.color(QPalette::HighlightedText);
    } else if (IsDarkScheme()) {
      back = QColor(32, 32, 32);
      text = Qt::white;
    }
    p->save();
    p->fillRect(option.rect, back);
    p->setPen(text);
    const auto edges = list_->Columns();
    for (int c = 0; c < 6; ++c) {
      const auto [left, right] = edges[static_cast<std::size_t>(c)];
      const QRect cell(left, option.rect.top(), std::max(0, right - left), option.rect.height());
      QString t = list_->CellText(index.row(), c);
      int align = Qt::AlignVCenter | Qt::AlignLeft;
      if (c == 3 || c == 4) align = Qt::AlignVCenter | Qt::AlignRight;
      if (c == 5) t = option.fontMetrics.elidedText(t, Qt::ElideRight, cell.width());
      p->drawText(cell, align, t);
    }
    if (option.state & QStyle::State_HasFocus) {
      QStyleOptionFocusRect focus;
      focus.rect = option.rect;
      focus.palette = option.palette;
      list_->style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, p, list_);
    }
    p->restore();
  }

 private:
  CEmploymentListBox* list_;
};

CEmploymentListBox::CEmploymentListBox(QWidget* parent) : QListWidget(parent) {
  setItemDelegate(new EmploymentRowDelegate(this));
  setUniformItemSizes(true);
  setSelectionMode(QAbstractItemView::SingleSelection);
  if (IsDarkScheme()) {
    QPalette pal = viewport()->palette();
    pal.setColor(QPalette::Base, QColor(32, 32, 32));
    viewport()->setPalette(pal);
  }
}

const EmploymentRec* CEmploymentListBox::RecordAt(int row) const {
  if (!records_ || row < 0 || row >= static_cast<int>(records_->size())) return nullptr;
  return &(*records_)[static_cast<std::size_t>(row)];
}

QString CEmploymentListBox::CellText(int row, int column) const {
  const EmploymentRec* r = RecordAt(row);
  if (!r) return {};
  switch (column) {
    case 0:
      return Q(FormatPackedDate(r->from_date));
    case 1:
      if (r->annex) return QStringLiteral("j.w. (aneks)");
      return (r->indef ? QStringLiteral("... ") : QString()) + Q(r->thru_date ? FormatPackedDate(r->thru_date) : "");
    case 2:
      return FractionText(r->fraction.numerator, r->fraction.denominator);
    case 3:
      return Q(r->wynagr.FormatEx(true, 2, true, false, true));
    case 4:
      return Q(r->premia.FormatEx(true, 2, true, false, true));
    default:
      return Q(r->stanowisko);
  }
}

std::array<std::pair<int, int>, 6> CEmploymentListBox::Columns() const {
  std::array<std::pair<int, int>, 6> edges{};
  QWidget* top = window();
  for (std::size_t c = 0; c < headers_.size(); ++c) {
    if (!headers_[c]) continue;
    const int left = viewport()->mapFrom(top, headers_[c]->mapTo(top, QPoint(0, 0))).x();
    edges[c] = {left, left + headers_[c]->width()};
  }
  return edges;
}

void CEmploymentListBox::paintEvent(QPaintEvent* event) {
  QListWidget::paintEvent(event);
  QPainter p(viewport());
  p.setPen(IsDarkScheme() ? QColor(80, 80, 80) : palette().color(QPalette::Dark));
  const auto edges = Columns();
  for (std::size_t c = 0; c + 1 < edges.size(); ++c) {
    const int x = (edges[c].second + edges[c + 1].first) / 2;
    p.drawLine(x, 0, x, viewport()->height());
  }
}

// The form.

CEmploymentForm::CEmploymentForm(const EmploymentRec& record, QWidget* parent)
    : BaseDlg(kTemplateId, 7, parent), record_(record) {
  setWindowTitle(record.annex ? QStringLiteral("Aneks") : QStringLiteral("Umowa o pracę"));
}

void CEmploymentForm::CreateControls() {
  auto* grid = new QGridLayout(Body());
  FormRows rows(Body(), grid);
  from_ = IdDate(rows, QStringLiteral("&Od dnia:"), 2271);
  thru_ = IdDate(rows, QStringLiteral("&Do dnia:"), 2272);
  indef_ = IdCheck(rows, QStringLiteral("Na czas &nieokreślony?"), 2274);
  auto* fraction = new QHBoxLayout;
  numerator_ = new CNumEdit(5, 0, true, false, Body());
  denominator_ = new CNumEdit(5, 0, true, false, Body());
  numerator_->SetNonNegative(true);
  denominator_->SetNonNegative(true);
  SetCtrlId(numerator_, 2277);
  SetCtrlId(denominator_, 2278);
  for (CNumEdit* e : {numerator_, denominator_}) e->setFixedWidth(DialogUnits::Of(font()).X(32));
  fraction->addWidget(numerator_);
  fraction->addWidget(new QLabel(QStringLiteral("/"), Body()));
  fraction->addWidget(denominator_);
  fraction->addStretch(1);
  auto* fractionLabel = new QLabel(QStringLiteral("Wymiar &czasu pracy:"), Body());
  fractionLabel->setBuddy(numerator_);
  const int fractionRow = grid->rowCount();
  grid->addWidget(fractionLabel, fractionRow, 0, Qt::AlignRight);
  grid->addLayout(fraction, fractionRow, 1);
  auto* payLine = new QHBoxLayout;
  pay_ = new CNumEdit6d2(Body());
  SetCtrlId(pay_, 2280);
  payLine->addWidget(pay_);
  payLine->addWidget(new QLabel(QStringLiteral("kod: 11"), Body()));
  payLine->addStretch(1);
  auto* payLabel = new QLabel(QStringLiteral("&Wynagrodzenie podstawowe brutto:"), Body());
  payLabel->setBuddy(pay_);
  const int payRow = grid->rowCount();
  grid->addWidget(payLabel, payRow, 0, Qt::AlignRight);
  grid->addLayout(payLine, payRow, 1);
  auto* bonusLine = new QHBoxLayout;
  bonus_ = new CNumEdit6d2(Body());
  SetCtrlId(bonus_, 2281);
  code_ = new QLineEdit(Body());
  code_->setMaxLength(2);
  code_->setMaximumWidth(40);
  SetCtrlId(code_, 2282);
  auto* codeLabel = new QLabel(QStringLiteral("&kod:"), Body());
  codeLabel->setBuddy(code_);
  auto* pick = new PushBtn(QStringLiteral("&..."), Body());
  pick->setAutoDefault(false);  // Enter confirms the form
  pick->setFixedWidth(DialogUnits::Of(font()).X(16));
  SetCtrlId(pick, 2283);
  bonusLine->addWidget(bonus_);
  bonusLine->addWidget(codeLabel);
  bonusLine->addWidget(code_);
  bonusLine->addWidget(pick);
  bonusLine->addStretch(1);
  auto* bonusLabel = new QLabel(QStringLiteral("&Premia brutto:"), Body());
  bonusLabel->setBuddy(bonus_);
  const int bonusRow = grid->rowCount();
  grid->addWidget(bonusLabel, bonusRow, 0, Qt::AlignRight);
  grid->addLayout(bonusLine, bonusRow, 1);
  position_ = new QLineEdit(Body());
  position_->setMaxLength(70);
  position_->setMinimumWidth(DialogUnits::Of(font()).X(4 * 40));
  SetCtrlId(position_, 2284);
  auto* positionLabel = new QLabel(QStringLiteral("&Stanowisko:"), Body());
  positionLabel->setBuddy(position_);
  const int positionRow = grid->rowCount();
  grid->addWidget(positionLabel, positionRow, 0, Qt::AlignRight);
  grid->addWidget(position_, positionRow, 1);
  signed_ = new CDateCombo(Body());
  SetCtrlId(signed_, 2285);
  auto* signedLabel = new QLabel(QStringLiteral("Data &zawarcia umowy:"), Body());
  signedLabel->setBuddy(signed_);
  const int signedRow = grid->rowCount();
  grid->addWidget(signedLabel, signedRow, 0, Qt::AlignRight);
  grid->addWidget(signed_, signedRow, 1, Qt::AlignLeft);
  staz_ = new CheckBox(QStringLiteral("Praktyka absolwencka lub staż uczniowski?"), true, Body());
  SetCtrlId(staz_, 2300);
  grid->addWidget(staz_, grid->rowCount(), 0, 1, 2);
  connect(pick, &QPushButton::clicked, this, [this] {
    std::string code = S(code_->text());
    if (ChooseCode("PAY", 2, code, nullptr, false)) code_->setText(Q(code));
  });
  // The signing date follows the start while it is typed.
  connect(from_, &CDateCombo::editChange, this, [this] {
    if (!from_->IsEmpty() && from_->IsValid()) signed_->SetDate(from_->GetDate());
  });
}

bool CEmploymentForm::OnInitDialog() {
  BaseDlg::OnInitDialog();
  SetComboDate(from_, record_.from_date);
  SetComboDate(thru_, record_.annex ? contractEnd : record_.thru_date);
  indef_->setChecked(record_.annex ? contractIndefinite : record_.indef != 0);
  thru_->setEnabled(!record_.annex);
  indef_->setEnabled(!record_.annex);
  numerator_->SetAmount(CAmount::FromParts(record_.fraction.numerator, 0));
  denominator_->SetAmount(CAmount::FromParts(record_.fraction.denominator, 0));
  pay_->SetAmount(record_.wynagr);
  bonus_->SetAmount(record_.premia);
  code_->setText(Q(record_.pay_code));
  position_->setText(Q(record_.stanowisko));
  SetComboDate(signed_, record_.date_signed);
  staz_->setChecked(record_.staz != 0);
  from_->setFocus();
  return false;
}

bool CEmploymentForm::Refuse(QWidget* field, const std::string& message) {
  MsgBox(message);
  FocusField(field);
  return false;
}

bool CEmploymentForm::Check() {
  const bool annex = record_.annex != 0;
  if (!ComboHoldsDate(from_)) return Refuse(from_, LoadStringId(61223));
  if (!annex && !ComboHoldsDate(thru_)) return Refuse(thru_, LoadStringId(61223));
  const PackedDate start = ComboDate(from_);
  if (start == 0) return Refuse(from_, "Trzeba podać datę początkową");
  const PackedDate end = annex ? contractEnd : ComboDate(thru_);
  const bool indefinite = annex ? contractIndefinite : indef_->isChecked();
  if (end != 0 && end < start) return Refuse(from_, LoadStringId(65271));
  if (end == 0 && !indefinite) return Refuse(thru_, "Trzeba podać datę końcową");
  if (annex && start < referenceDate)
    return Refuse(from_, "Data początkowa aneksu nie może być wcześniejsza niż data początkowa umowy, tj. " +
                             FormatPackedDate(referenceDate));
  if (!annex && hasAnnexes && start != referenceDate) {
    SetComboDate(from_, referenceDate);
    return Refuse(from_, "Nie można zmienić daty początkowej umowy, do której są aneksy");
  }
  if (staz_->isChecked() && indefinite)
    return Refuse(indef_, "Umowa dotycząca praktyki absolwenckiej lub stażu uczniowskiego nie może być zawarta "
                          "na czas nieokreślony");
  if (!ComboHoldsDate(signed_)) return Refuse(signed_, "Niepoprawna data");
  const PackedDate signedOn = ComboDate(signed_);
  if (signedOn > start) return Refuse(signed_, "Data zawarcia umowy nie może być późniejsza niż data początkowa");
  long n = EditWhole(numerator_);
  long d = EditWhole(denominator_);
  if (d <= 0) return Refuse(denominator_, "Mianownik musi być większy od zera");
  if (d > 65535) return Refuse(denominator_, "Mianownik nie może być większy od 65535");
  if (n <= 0) return Refuse(numerator_, "Licznik musi być większy od zera");
  // The numerator is stored in 16 bits.
  if (n > 32767) return Refuse(numerator_, "Licznik nie może być większy od 32767");
  const long gcd = static_cast<long>(GreatestCommonDivisor(n, d));
  if (gcd > 1) {
    const int answer = MsgBox("Czy uprościć wymiar czasu pracy " + S(FractionText(n, d)) + " do postaci " +
                                  S(FractionText(n / gcd, d / gcd)),
                              MB_YESNOCANCEL | MB_ICONQUESTION);
    if (answer == IDCANCEL) return false;
    if (answer == IDYES) {
      n /= gcd;
      d /= gcd;
      numerator_->SetAmount(CAmount::FromParts(static_cast<std::int32_t>(n), 0));
      denominator_->SetAmount(CAmount::FromParts(static_cast<std::int32_t>(d), 0));
    }
  }
  const CFraction fraction(static_cast<std::int16_t>(n), static_cast<std::uint16_t>(d));
  const CAmount pay = EditAmount(pay_);
  ParmsRec parms;
  if (parms.LoadForMonth(MonthOfPackedDate(start)) > 0) {
    CAmount minimum = parms.placa_min;
    minimum.MulFraction(fraction);
    if (pay < minimum && MsgBoxId(65291, MB_OKCANCEL) == IDCANCEL) {
      FocusField(pay_);
      return false;
    }
  }
  record_.from_date = start;
  record_.thru_date = annex ? 0 : end;
  record_.indef = annex ? 1 : (indefinite ? 1 : 0);
  record_.fraction = fraction;
  record_.wynagr = pay;
  record_.premia = EditAmount(bonus_);
  record_.pay_code = CutToChars(S(code_->text()), 2);
  record_.stanowisko = CutToChars(S(position_->text()), 70);
  record_.date_signed = signedOn;
  record_.staz = staz_->isChecked() ? 1 : 0;
  return true;
}

void CEmploymentForm::OnOK() {
  if (Check()) EndDialog(IDOK);
}

// The list of employments.

CEmploymentsDlg::CEmploymentsDlg(std::int32_t firmId, std::int32_t employeeId, const std::string& firstName,
                                 const std::string& surname, QWidget* parent)
    : BaseDlg(kTemplateId, 7, parent),
      firmId_(firmId),
      employeeId_(employeeId),
      firstName_(firstName),
      surname_(surname) {
  setWindowTitle(QStringLiteral("Umowy o pracę"));
}

void CEmploymentsDlg::CreateControls() {
  auto* outer = new QHBoxLayout(Body());
  auto* left = new QVBoxLayout;
  auto* header = new QHBoxLayout;
  header->setSpacing(6);
  std::array<QWidget*, 6> headers{};
  const struct {
    int id;
    const char* text;
    int chars;
  } columns[] = {{2766, "Od", 12},           {2767, "Do", 14},    {2768, "Część etatu", 9},
                 {2769, "Wynagrodzenie", 12}, {2770, "Premia", 10}, {2771, "Stanowisko", 22}};
  for (std::size_t c = 0; c < 6; ++c) {
    auto* l = new QLabel(QString::fromUtf8(columns[c].text), Body());
    SetCtrlId(l, columns[c].id);
    l->setMinimumWidth(QFontMetrics(font()).averageCharWidth() * columns[c].chars);
    if (c == 3 || c == 4) l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    header->addWidget(l, c == 5 ? 1 : 0);
    headers[c] = l;
  }
  left->addLayout(header);
  list_ = new CEmploymentListBox(Body());
  SetCtrlId(list_, 2765);
  list_->setMinimumHeight(200);
  list_->SetRecords(&items_);
  list_->SetHeaders(headers);
  left->addWidget(list_, 1);
  outer->addLayout(left, 1);
  auto* buttons = new QVBoxLayout;
  auto* add = new PushBtn(QStringLiteral("&Nowa..."), Body());
  annex_ = new PushBtn(QStringLiteral("&Aneks..."), Body());
  edit_ = new PushBtn(QStringLiteral("&Edytuj..."), Body());
  delete_ = new PushBtn(QStringLiteral("&Usuń"), Body());
  rtf_ = new PushBtn(QStringLiteral("Zrób R&TF"), Body());
  const std::pair<PushBtn*, int> commands[] = {
      {add, kNew}, {annex_, kAnnex}, {edit_, kEdit}, {delete_, kDelete}, {rtf_, kRtf}};
  for (const auto& [button, id] : commands) {
    // Enter confirms the list.
    button->setAutoDefault(false);
    SetCtrlId(button, id);
    buttons->addWidget(button);
    connect(button, &QPushButton::clicked, this, [this, id = id] { OnCommand(id); });
  }
  buttons->addStretch(1);
  outer->addLayout(buttons);
  connect(list_, &QListWidget::currentRowChanged, this, [this] { UpdateButtons(); });
  connect(list_, &QListWidget::itemDoubleClicked, this, [this] { OnCommand(kEdit); });
}

bool CEmploymentsDlg::OnInitDialog() {
  BaseDlg::OnInitDialog();
  if (!EmploymentRec::LoadAll(firmId_, employeeId_, items_)) {
    EndDialog(IDCANCEL);
    return false;
  }
  std::stable_sort(items_.begin(), items_.end(), EmploymentComesBefore);
  Refresh(static_cast<int>(items_.size()) - 1);
  setWindowTitle(Q(firstName_ + " " + surname_ + ": umowy o pracę"));
  list_->setFocus();
  return false;
}

void CEmploymentsDlg::Refresh(int select) {
  list_->clear();
  for (std::size_t i = 0; i < items_.size(); ++i) list_->addItem(QString());
  if (!items_.empty()) list_->setCurrentRow(std::clamp(select, 0, static_cast<int>(items_.size()) - 1));
  UpdateButtons();
}

int CEmploymentsDlg::Insert(const EmploymentRec& record) {
  const auto at = std::upper_bound(items_.begin(), items_.end(), record, EmploymentComesBefore);
  const int row = static_cast<int>(at - items_.begin());
  items_.insert(at, record);
  modified_ = true;
  return row;
}

void CEmploymentsDlg::UpdateButtons() {
  const EmploymentRec* current = list_->RecordAt(list_->currentRow());
  annex_->setEnabled(current && !current->annex);
  for (PushBtn* b : {edit_, delete_, rtf_}) b->setEnabled(current != nullptr);
}

int CEmploymentsDlg::ContractOf(int row) const {
  for (int i = row - 1; i >= 0; --i)
    if (!items_[static_cast<std::size_t>(i)].annex) return i;
  return -1;
}

void CEmploymentsDlg::OnCommand(int id) {
  switch (id) {
    case kNew:
      OnNewOrAnnex(false);
      return;
    case kAnnex:
      OnNewOrAnnex(true);
      return;
    case kEdit:
      OnEdit();
      return;
    case kDelete:
      OnDelete();
      return;
    case kRtf:
      if (list_->currentRow() >= 0)
        MakeEmploymentDocument(firmId_, employeeId_, items_, static_cast<std::size_t>(list_->currentRow()));
      return;
    default:
      BaseDlg::OnCommand(id);
  }
}

void CEmploymentsDlg::OnNewOrAnnex(bool annex) {
  if (items_.size() >= kMaxEmployments) return;
  EmploymentRec record;
  const int row = list_->currentRow();
  const EmploymentRec* contract = list_->RecordAt(row);
  if (annex) {
    if (!contract || contract->annex) return;
    record = *contract;
    record.annex = 1;
  } else {
    record.SetDefaults();
  }
  CEmploymentForm form(record, this);
  if (annex) {
    form.referenceDate = contract->from_date;
    form.contractEnd = contract->thru_date;
    form.contractIndefinite = contract->indef != 0;
  }
  if (form.DoModal() != IDOK) return;
  Refresh(Insert(form.Result()));
}

void CEmploymentsDlg::OnEdit() {
  const int row = list_->currentRow();
  const EmploymentRec* current = list_->RecordAt(row);
  if (!current) return;
  CEmploymentForm form(*current, this);
  if (current->annex) {
    const int contract = ContractOf(row);
    if (contract >= 0) {
      const EmploymentRec& c = items_[static_cast<std::size_t>(contract)];
      form.referenceDate = c.from_date;
      form.contractEnd = c.thru_date;
      form.contractIndefinite = c.indef != 0;
    }
  } else {
    form.referenceDate = current->from_date;
    form.hasAnnexes = row + 1 < static_cast<int>(items_.size()) && items_[static_cast<std::size_t>(row + 1)].annex;
  }
  if (form.DoModal() != IDOK) return;
  items_.erase(items_.begin() + row);
  Refresh(Insert(form.Result()));
}

void CEmploymentsDlg::OnDelete() {
  const int row = list_->currentRow();
  const EmploymentRec* current = list_->RecordAt(row);
  if (!current) return;
  if (!current->annex && row + 1 < static_cast<int>(items_.size()) &&
      items_[static_cast<std::size_t>(row + 1)].annex) {
    MsgBox("Nie można usunąć umowy, do której jest aneks");
    return;
  }
  if (MsgBoxId(65189, MB_YESNO | MB_ICONSTOP) != IDYES) return;
  items_.erase(items_.begin() + row);
  modified_ = true;
  Refresh(std::min(row, static_cast<int>(items_.size()) - 1));
}

void CEmploymentsDlg::OnOK() {
  int previous = -1;
  for (int i = 0; i < static_cast<int>(items_.size()); ++i) {
    const EmploymentRec& r = items_[static_cast<std::size_t>(i)];
    if (r.annex) continue;
    if (previous >= 0) {
      const EmploymentRec& p = items_[static_cast<std::size_t>(previous)];
      if (p.thru_date == 0 || p.thru_date >= r.from_date) {
        MsgBox("Okres umowy zachodzi na poprzedni");
        list_->setCurrentRow(i);
        list_->setFocus();
        return;
      }
    }
    previous = i;
  }
  if (modified_ && !SaveWithTitle()) return;
  modified_ = false;
  EndDialog(IDOK);
}

bool CEmploymentsDlg::SaveWithTitle() {
  CMonth month;
  EeParmsRec parms;
  const int missing = FindContractWithoutTitle(firmId_, employeeId_, items_, month, parms);
  if (missing < 0) return false;
  if (missing > 0) {
    // Without the code the lists and the DRA go out without a title.
    const int answer = MsgBox("Pracownik nie ma kodu tytułu ubezpieczenia.\nCzy przyjąć od " +
                                  FormatMonthYear(month.year(), month.month()) + " kod 0110 0 0 (pracownik)?",
                              MB_YESNOCANCEL | MB_ICONQUESTION);
    if (answer == IDCANCEL) return false;
    if (answer == IDYES) {
      parms.tytul_ub = kEmployeeTitleCode;
      return SaveEmploymentsAndParms(firmId_, employeeId_, items_, month, parms);
    }
  }
  return SaveEmployments(firmId_, employeeId_, items_);
}

void CEmploymentsDlg::OnCancel() {
  if (modified_) {
    const int answer = MsgBoxId(61218, MB_YESNOCANCEL);
    if (answer == IDCANCEL) return;
    if (answer == IDYES) {
      OnOK();
      return;
    }
  }
  BaseDlg::OnCancel();
}

void ShowEmployments(std::int32_t firmId, std::int32_t employeeId, const std::string& firstName,
                     const std::string& surname) {
  CEmploymentsDlg dlg(firmId, employeeId, firstName, surname, GetMainWindow());
  dlg.DoModal();
}
