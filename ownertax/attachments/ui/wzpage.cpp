#include "ownertax/attachments/ui/wzpage.h"

#include <QEvent>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QVBoxLayout>

#include "base/dates/date.h"
#include "base/msgbox/msgbox.h"
#include "baseui/ui/controls/datecombo.h"
#include "baseui/ui/controls/numedit.h"
#include "baseui/ui/controls/numstatic.h"
#include "baseui/ui/dialogs/ctrlid.h"
#include "ownertax/attachments/pitwz.h"

namespace {

const char* const kPartTitles[] = {
    "B. NIEUREGULOWANE WIERZYTELNOŚCI zmniejszające przychody",
    "C. NIEUREGULOWANE ZOBOWIĄZANIA zwiększające przychody",
    "D. UREGULOWANE WIERZYTELNOŚCI, które w poprzednich latach zmniejszyły przychody",
    "E. UREGULOWANE ZOBOWIĄZANIA, które w poprzednich latach zwiększyły przychody",
};
const char* const kRowTitles[] = {"Nieuregulowana wierzytelność", "Nieuregulowane zobowiązanie",
                                  "Uregulowana wierzytelność", "Uregulowane zobowiązanie"};

bool IsReceivable(int part) { return part == WZ2_Pg::B || part == WZ2_Pg::D; }

}  // namespace

// ---- the lists

int WzRowsModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(page_.rows[static_cast<std::size_t>(part_)].size());
}

QVariant WzRowsModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rowCount()) return {};
  const WZ2_Row& r = page_.rows[static_cast<std::size_t>(part_)][static_cast<std::size_t>(index.row())];
  if (role == Qt::TextAlignmentRole && index.column() == 4) return QVariant(Qt::AlignRight | Qt::AlignVCenter);
  if (role != Qt::DisplayRole) return {};
  switch (index.column()) {
    case 0: return QString::fromStdString(r.name);
    case 1: return QString::fromStdString(r.id);
    case 2: return QString::fromStdString(r.number);
    case 3: return QString::fromStdString(FormatPackedDate(r.date, true));
    default: return QString::fromStdString(r.amount.FormatEx(true, 2, true, false, true));
  }
}

QVariant WzRowsModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
  static const char* const kHeads[] = {"Nazwa", "NIP/PESEL", "Numer faktury", "Data wystawienia", "Wartość"};
  return QString::fromUtf8(kHeads[section]);
}

// ---- the row dialog

WZ2_Dlg::WZ2_Dlg(int part, int taxYear, WZ2_Row& row, QWidget* parent)
    : BaseDlg(582, 7, parent), part_(part), taxYear_(taxYear), row_(row) {
  setWindowTitle(QString::fromUtf8(kRowTitles[part]));
  auto* grid = new QGridLayout(Body());
  auto edit = [&](int id, int max) {
    auto* e = new QLineEdit(Body());
    e->setMaxLength(max);
    SetCtrlId(e, id);
    return e;
  };
  name_ = edit(8210, 240);
  id_ = edit(8212, 11);
  number_ = edit(8213, 240);
  date_ = new CDateCombo(Body());
  SetCtrlId(date_, 8214);
  amount_ = new CNumEdit(8, 2, false, true, Body());
  amount_->SetNonNegative(true);
  SetCtrlId(amount_, 8216);
  auto* nameLabel = new QLabel(IsReceivable(part) ? QStringLiteral("&Nazwa dłużnika:") : QStringLiteral("&Nazwa wierzyciela:"), Body());
  SetCtrlId(nameLabel, 8209);
  const std::pair<QString, QWidget*> rows[] = {{QString(), name_},
                                               {QStringLiteral("NIP lub PESEL:"), id_},
                                               {QStringLiteral("Numer faktury:"), number_},
                                               {QStringLiteral("Data wystawienia faktury:"), date_},
                                               {QStringLiteral("Wartość:"), amount_}};
  int line = 0;
  for (const auto& [label, w] : rows) {
    QLabel* l = label.isEmpty() ? nameLabel : new QLabel(label, Body());
    l->setBuddy(w);
    grid->addWidget(l, line, 0);
    grid->addWidget(w, line++, 1);
  }
  name_->setMinimumWidth(name_->fontMetrics().horizontalAdvance(QLatin1Char('x')) * 50);
}

bool WZ2_Dlg::OnInitDialog() {
  BaseDlg::OnInitDialog();
  name_->setText(QString::fromStdString(row_.name));
  id_->setText(QString::fromStdString(row_.id));
  number_->setText(QString::fromStdString(row_.number));
  date_->SetDate(CDate(row_.date ? row_.date : MakePackedDate(taxYear_, 12, 31)));
  amount_->SetAmount(row_.amount);
  return true;
}

void WZ2_Dlg::OnOK() {
  WZ2_Row row = row_;
  row.name = name_->text().toStdString();
  row.id = id_->text().toStdString();
  row.number = number_->text().toStdString();
  row.date = date_->GetDate().ToPacked();
  row.amount = amount_->GetAmount();
  int control = 0;
  const std::string error = CheckRowWZ2(row, IsReceivable(part_), taxYear_, control);
  if (!error.empty()) {
    MsgBox(error, MB_OK | MB_ICONWARNING);
    if (QWidget* w = FindCtrl(this, control)) w->setFocus();
    return;
  }
  row_ = row;
  BaseDlg::OnOK();
}

// ---- the page

PITWZPage::PITWZPage(WZ2_Pg& model) : AttachPage(562, QStringLiteral("PIT/WZ")), model_(model) {}

void PITWZPage::SetModelDisplayed(bool on) { model_.SetDisplayed(on); }

void PITWZPage::CreateControls() {
  auto* box = new QVBoxLayout(this);
  for (int part = 0; part < 4; ++part) {
    auto* head = new QHBoxLayout;
    head->addWidget(new QLabel(QString::fromUtf8(kPartTitles[part]), this), 1);
    sums_[static_cast<std::size_t>(part)] = Value(8205 + part, 0, true);
    head->addWidget(sums_[static_cast<std::size_t>(part)]);
    box->addLayout(head);
    auto* list = new QTableView(this);
    SetCtrlId(list, 8201 + part);
    auto* rows = new WzRowsModel(model_, part, list);
    list->setModel(rows);
    list->verticalHeader()->hide();
    list->verticalHeader()->setDefaultSectionSize(list->fontMetrics().height() + 4);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    const QFontMetrics fm = list->fontMetrics();
    list->setColumnWidth(1, fm.horizontalAdvance(QStringLiteral("00000000000")) + 16);
    list->setColumnWidth(2, fm.horizontalAdvance(QStringLiteral("FV/0000/00/0000")) + 16);
    list->setColumnWidth(3, fm.horizontalAdvance(QStringLiteral("00.00.0000")) + 24);
    list->setColumnWidth(4, fm.horizontalAdvance(QStringLiteral("00 000 000,00")) + 16);
    list->setMinimumHeight(fm.height() * 4);
    list->installEventFilter(this);
    connect(list, &QAbstractItemView::doubleClicked, this, [this, part](const QModelIndex&) { EditRow(part); });
    box->addWidget(list, 1);
    lists_[static_cast<std::size_t>(part)] = list;
    rows_[static_cast<std::size_t>(part)] = rows;
  }
  if (model_.taxYear > 2022) {
    auto* note = new QLabel(
        QStringLiteral("Uwaga: ten załącznik nie jest częścią zeznania, nie jest składany wraz z zeznaniem."), this);
    SetCtrlId(note, 4061);
    note->setStyleSheet(QStringLiteral("color: red"));
    box->addWidget(note);
  }
}

bool PITWZPage::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    for (int part = 0; part < 4; ++part) {
      if (watched != lists_[static_cast<std::size_t>(part)]) continue;
      switch (static_cast<QKeyEvent*>(event)->key()) {
        case Qt::Key_Insert: NewRow(part); return true;
        case Qt::Key_Return:
        case Qt::Key_Enter: EditRow(part); return true;
        case Qt::Key_Delete: DeleteRow(part); return true;
        default: break;
      }
    }
  }
  return AttachPage::eventFilter(watched, event);
}

void PITWZPage::Select(int part, int row) {
  QTableView* list = lists_[static_cast<std::size_t>(part)];
  rows_[static_cast<std::size_t>(part)]->Reset();
  if (row >= 0) list->selectRow(row);
  Refresh();
  SetModified();
}

void PITWZPage::NewRow(int part) {
  WZ2_Row row;
  WZ2_Dlg dlg(part, model_.taxYear, row, this);
  if (dlg.DoModal() != IDOK) return;
  model_.AddRow(part, row);
  const auto& list = model_.rows[static_cast<std::size_t>(part)];
  int at = 0;
  for (std::size_t i = 0; i < list.size(); ++i)
    if (CompareRowsWZ2(list[i], row) == 0 && list[i].name == row.name) at = static_cast<int>(i);
  Select(part, at);
}

void PITWZPage::EditRow(int part) {
  const int index = lists_[static_cast<std::size_t>(part)]->currentIndex().row();
  if (index < 0) {
    if (model_.rows[static_cast<std::size_t>(part)].empty()) NewRow(part);
    return;
  }
  WZ2_Row row = model_.rows[static_cast<std::size_t>(part)][static_cast<std::size_t>(index)];
  WZ2_Dlg dlg(part, model_.taxYear, row, this);
  if (dlg.DoModal() != IDOK) return;
  model_.EditRow(part, index, row);
  Select(part, index);
}

void PITWZPage::DeleteRow(int part) {
  const int index = lists_[static_cast<std::size_t>(part)]->currentIndex().row();
  if (index < 0) return;
  if (MsgBox("Czy usunąć zaznaczoną pozycję?", MB_YESNO | MB_ICONSTOP) != IDYES) return;
  model_.DeleteRow(part, index);
  const int left = static_cast<int>(model_.rows[static_cast<std::size_t>(part)].size());
  Select(part, index < left ? index : left - 1);
}

void PITWZPage::Show() {
  for (int part = 0; part < 4; ++part) sums_[static_cast<std::size_t>(part)]->SetAmount(model_.sums[static_cast<std::size_t>(part)]);
}
