#include "fixedassets/ui/vehicles/tripdlg.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "base/msgbox/msgbox.h"
#include "baseui/ui/controls/daycombo.h"
#include "baseui/ui/controls/numedit.h"
#include "baseui/ui/dialogs/ctrlid.h"
#include "baseui/ui/dialogs/pytanie.h"
#include "baseui/ui/helpers/qtext.h"
#include "database/pool/dbhelpers.h"
#include "firms/ui/uikit.h"
#include "fixedassets/ui/windowkit.h"
#include "fixedassets/vehicles/writerow.h"

namespace dao = platform::dao;

namespace {

CNumEdit* KmEdit(QWidget* parent, int id) {
  auto* e = new CNumEdit(4, 0, true, false, parent);
  e->SetNonNegative(true);
  SetCtrlId(e, id);
  return e;
}

// The distance with "km" after it.
QWidget* WithKm(CNumEdit* edit, QWidget* parent) {
  auto* w = new QWidget(parent);
  auto* h = new QHBoxLayout(w);
  h->setContentsMargins(0, 0, 0, 0);
  h->addWidget(edit);
  h->addWidget(new QLabel(QStringLiteral("km"), w));
  h->addStretch(1);
  return w;
}

}  // namespace

CEPDodaj::CEPDodaj(dao::CdbDatabase& firmDb, std::int32_t firmId, int year, int month,
                   QWidget* parent)
    : BaseDlg(kTemplateId, 7, parent), db_(firmDb), firmId_(firmId), year_(year), month_(month) {
  FormRows rows(Body());
  day_ = new CDayCombo(year, month, Body());
  SetCtrlId(day_, 1035);
  rows.Add(QStringLiteral("D&zień:"), day_);
  purpose_ = LimitedEdit(Body(), 1036, 50);
  purpose_->setMinimumWidth(fontMetrics().averageCharWidth() * 50);
  rows.Add(QStringLiteral("&Cel:"), purpose_);
  route_ = LimitedEdit(Body(), 1037, 50);
  rows.Add(QStringLiteral("&Trasa:"), route_);
  distance_ = KmEdit(Body(), 1038);
  rows.Add(QStringLiteral("D&ystans:"), WithKm(distance_, Body()));
  auto* buttons = new QHBoxLayout;
  auto* choose = new QPushButton(QStringLiteral("&Słownik..."), Body());
  SetCtrlId(choose, 1024);
  auto* save = new QPushButton(QStringLiteral("Zapisz &Jako..."), Body());
  SetCtrlId(save, 1034);
  buttons->addWidget(choose);
  buttons->addWidget(save);
  buttons->addStretch(1);
  rows.Grid()->addLayout(buttons, rows.Grid()->rowCount(), 1);
  connect(choose, &QPushButton::clicked, this, [this] { ChooseTemplate(); });
  connect(save, &QPushButton::clicked, this, [this] { SaveAsTemplate(); });
  const auto mark = [this] { changed_ = true; };
  connect(purpose_, &QLineEdit::textEdited, this, mark);
  connect(route_, &QLineEdit::textEdited, this, mark);
  connect(distance_, &CNumEdit::changed, this, mark);
  connect(day_, &QComboBox::currentTextChanged, this, mark);
}

bool CEPDodaj::OnInitDialog() {
  BaseDlg::OnInitDialog();
  setWindowTitle(Q("Przebieg " + registration));
  DoDataExchange(false);
  changed_ = false;
  return true;
}

bool CEPDodaj::DoDataExchange(bool save) {
  if (!save) {
    day_->SetDay(day);
    SetEditText(purpose_, purpose);
    SetEditText(route_, route);
    distance_->SetAmount(CAmount::FromParts(distance, 0));
    return true;
  }
  day = day_->GetDay();
  purpose = EditText(purpose_);
  route = EditText(route_);
  distance = static_cast<std::int32_t>(distance_->GetAmount().GetRaw() / 10000);
  return true;
}

void CEPDodaj::OnOK() {
  DoDataExchange(true);
  if (distance == 0 && MsgBox("Przebieg jest zerowy", MB_OKCANCEL | MB_ICONQUESTION) != IDOK)
    return;
  EndDialog(IDOK);
}

void CEPDodaj::OnCancel() { CancelAskingSave(this, changed_); }

void CEPDodaj::Apply(const TripFields& from) {
  DoDataExchange(true);
  TripFields current{purpose, route, distance};
  ApplyRouteTemplate(
      current, from,
      [this](const std::string& field, const std::string& was, const std::string& to) {
        CPytanie q(this);
        q.field = Q(field);
        q.oldValue = Q(was);
        q.newValue = Q(to);
        return q.DoModal() == IDOK ? q.answer : char(0);
      });
  purpose = current.purpose;
  route = current.route;
  distance = current.distance;
  DoDataExchange(false);
  changed_ = true;
}

void CEPDodaj::ChooseTemplate() {
  CTrasyDlg d(db_, this);
  if (d.DoModal() != IDOK) return;
  Apply(d.chosen);
  purpose_->setFocus();
}

void CEPDodaj::SaveAsTemplate() {
  DoDataExchange(true);
  dao::CdbRecordset rs;
  try {
    rs = db_.OpenRecordset("F1_wzor", dao::dbOpenTable);
    rs.SetIndex("PrimaryKey");
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);
    return;
  }
  CTrEditDlg d(rs, true, this);
  d.value.route = route;
  d.value.purpose = purpose;
  d.value.distance = distance;
  if (d.DoModal() != IDOK) return;
  Apply({d.value.purpose, d.value.route, d.value.distance});
}

CTrasyDlg::CTrasyDlg(dao::CdbDatabase& firmDb, QWidget* parent)
    : Base0Dlg(kTemplateId, parent), db_(firmDb) {
  setWindowTitle(QStringLiteral("Szablony tras"));
  auto* h = new QHBoxLayout(Body());
  auto* left = new QVBoxLayout;
  list_ = new QListWidget(Body());
  SetCtrlId(list_, 1042);
  left->addWidget(list_, 1);
  FormRows info(Body(), new QGridLayout);
  purpose_ = new QLabel(Body());
  route_ = new QLabel(Body());
  distance_ = new QLabel(Body());
  SetCtrlId(purpose_, 1043);
  SetCtrlId(route_, 1044);
  SetCtrlId(distance_, 1045);
  info.Add(QStringLiteral("Cel:"), purpose_);
  info.Add(QStringLiteral("Trasa:"), route_);
  auto* km = new QWidget(Body());
  auto* kmRow = new QHBoxLayout(km);
  kmRow->setContentsMargins(0, 0, 0, 0);
  kmRow->addWidget(distance_);
  kmRow->addWidget(new QLabel(QStringLiteral("km"), km));
  kmRow->addStretch(1);
  info.Add(QStringLiteral("Dystans:"), km);
  left->addLayout(info.Grid());
  h->addLayout(left, 1);
  auto* right = new QVBoxLayout;
  const auto button = [&](const QString& text, int id) {
    auto* b = new QPushButton(text, Body());
    SetCtrlId(b, id);
    right->addWidget(b);
    return b;
  };
  ok_ = button(QStringLiteral("OK"), IDOK);
  auto* cancel = button(QStringLiteral("Anuluj"), IDCANCEL);
  change_ = button(QStringLiteral("&Zmień"), 3);
  new_ = button(QStringLiteral("&Nowy"), 4);
  delete_ = button(QStringLiteral("&Usuń"), 5);
  right->addStretch(1);
  h->addLayout(right);
  connect(ok_, &QPushButton::clicked, this, [this] { OnCommand(IDOK); });
  connect(cancel, &QPushButton::clicked, this, [this] { OnCommand(IDCANCEL); });
  connect(change_, &QPushButton::clicked, this, [this] { Edit(false); });
  connect(new_, &QPushButton::clicked, this, [this] { Edit(true); });
  connect(delete_, &QPushButton::clicked, this, [this] { Delete(); });
  connect(list_, &QListWidget::currentRowChanged, this, [this] { ShowSelected(); });
  connect(list_, &QListWidget::itemDoubleClicked, this, [this] { OnCommand(IDOK); });
}

bool CTrasyDlg::OnInitDialog() {
  Base0Dlg::OnInitDialog();
  try {
    rs_ = db_.OpenRecordset("F1_wzor", dao::dbOpenTable);
    rs_.SetIndex("PrimaryKey");
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);
    EndDialog(IDCANCEL);
    return false;
  }
  Fill();
  return false;
}

void CTrasyDlg::Fill(const std::string& select) {
  list_->clear();
  try {
    if (!(rs_.GetBOF() && rs_.GetEOF()))
      for (rs_.MoveFirst(); !rs_.GetEOF(); rs_.MoveNext())
        list_->addItem(Q(ReadRouteTemplate(rs_).name));
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);
  }
  const bool any = list_->count() > 0;
  for (QWidget* w : std::initializer_list<QWidget*>{list_, change_, delete_, ok_})
    w->setEnabled(any);
  if (!any) {
    purpose_->clear();
    route_->clear();
    distance_->clear();
    new_->setFocus();
    return;
  }
  const auto found = select.empty() ? QList<QListWidgetItem*>{}
                                    : list_->findItems(Q(select), Qt::MatchFixedString);
  list_->setCurrentRow(found.isEmpty() ? 0 : list_->row(found.front()));
  ShowSelected();
  list_->setFocus();
}

void CTrasyDlg::ShowSelected() {
  QListWidgetItem* item = list_->currentItem();
  if (!item) return;
  try {
    rs_.Seek("=", {dao::Variant(S(item->text()))});
    if (rs_.GetNoMatch()) return Fill();
    const RouteTemplate t = ReadRouteTemplate(rs_);
    chosen = {t.purpose, t.route, t.distance};
    purpose_->setText(Q(t.purpose));
    route_->setText(Q(t.route));
    distance_->setText(QString::number(t.distance));
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);
  }
}

void CTrasyDlg::OnOK() {
  if (!list_->currentItem()) return;
  ShowSelected();
  EndDialog(IDOK);
}

void CTrasyDlg::Edit(bool isNew) {
  if (!isNew && !list_->currentItem()) return;
  CTrEditDlg d(rs_, isNew, this);
  if (!isNew) {
    try {
      d.value = ReadRouteTemplate(rs_);
    } catch (const dao::CdbException& e) {
      ShowDaoError(e);
      return;
    }
  }
  if (d.DoModal() != IDOK) return;
  Fill(d.value.name);
}

void CTrasyDlg::Delete() {
  if (!list_->currentItem()) return;
  const WriteResult r = WriteRow(&rs_, {}, [this] { rs_.Delete(); });
  if (r == WriteResult::kWritten) Fill();
}

CTrEditDlg::CTrEditDlg(dao::CdbRecordset& rs, bool isNew, QWidget* parent)
    : BaseDlg(kTemplateId, 3, parent), rs_(rs), isNew_(isNew) {
  setWindowTitle(isNew ? QStringLiteral("Nowa trasa") : QStringLiteral("Trasa"));
  FormRows rows(Body());
  name_ = LimitedEdit(Body(), 1046, 20);
  rows.Add(QStringLiteral("&Nazwa:"), name_);
  purpose_ = LimitedEdit(Body(), 1047, 50);
  purpose_->setMinimumWidth(fontMetrics().averageCharWidth() * 50);
  rows.Add(QStringLiteral("&Cel:"), purpose_);
  route_ = LimitedEdit(Body(), 1048, 50);
  rows.Add(QStringLiteral("&Trasa:"), route_);
  distance_ = KmEdit(Body(), 1049);
  // Up to 9999 is typed; the check below still guards a value set otherwise.
  rows.Add(QStringLiteral("&Dystans:"), WithKm(distance_, Body()));
}

bool CTrEditDlg::OnInitDialog() {
  BaseDlg::OnInitDialog();
  SetEditText(name_, value.name);
  SetEditText(purpose_, value.purpose);
  SetEditText(route_, value.route);
  distance_->SetAmount(CAmount::FromParts(value.distance, 0));
  return true;
}

void CTrEditDlg::OnOK() {
  RouteTemplate t;
  t.name = EditText(name_);
  t.purpose = EditText(purpose_);
  t.route = EditText(route_);
  t.distance = static_cast<std::int32_t>(distance_->GetAmount().GetRaw() / 10000);
  if (t.name.empty()) {
    MsgBoxId(61236);
    name_->setFocus();
    return;
  }
  if (t.distance >= 10000) {
    RefuseField(distance_, "Za długi dystans");
    return;
  }
  const WriteResult r =
      WriteRow(&rs_, "Powtórzona nazwa trasy", [&] { WriteRouteTemplate(rs_, isNew_, t); });
  if (r == WriteResult::kDuplicate) name_->setFocus();
  if (r != WriteResult::kWritten) return;  // stays open with what was typed
  value = t;
  EndDialog(IDOK);
}
