#include "vatdeclarations/ui/info/viudodlg.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>
#include <cstdio>
#include <numeric>

#include "base/msgbox/msgbox.h"
#include "baseui/ui/controls/datecombo.h"
#include "baseui/ui/controls/numstatic.h"
#include "baseui/ui/controls/staticctrls.h"
#include "baseui/ui/dialogs/ctrlid.h"
#include "baseui/ui/display/scheme.h"
#include "baseui/ui/helpers/qtext.h"
#include "edeclarations/kit/edekkit.h"
#include "edeclarations/register/edekregister.h"
#include "firms/periods.h"
#include "shell/app/appstate.h"
#include "vatdeclarations/ui/info/infoformdlg.h"
#include "vatdeclarations/ui/info/inforowlist.h"
#include "vatdeclarations/viudo/viudopdf.h"

namespace {

constexpr int kUpdateCommand = 23;

struct Column {
  const char* head;
  int weight;
  bool right;
};

const std::vector<Column> kSupply1Cols = {{"Kraj", 3, false},     {"To-\nwary", 2, false},
                                          {"Stawka VAT", 4, true}, {"obni-\nżona", 2, false},
                                          {"Podstawa opodatkowania", 8, true}, {"VAT", 7, true}};
const std::vector<Column> kSupply2Cols = {
    {"Kraj", 3, false},  {"Z kraju", 3, false},    {"Nr identyfikacyjny VAT", 9, false},
    {"Nr identyfikacji podatkowej", 9, false},    {"To-\nwary", 2, false},
    {"Stawka VAT", 4, true}, {"obni-\nżona", 2, false}, {"Podstawa opodatkowania", 8, true},
    {"VAT", 7, true}};
const std::vector<Column> kCorrectionCols = {{"Kraj", 3, false}, {"Kwartał", 6, false}, {"VAT", 7, true}};
const std::vector<Column> kBalanceCols = {{"Kraj", 3, false}, {"VAT", 7, true}};

QString Money(CAmount a) { return Q(a.FormatEx(true, 2, true, false, true)); }
QString Rate(CRatio r) { return Q(r.Format(true, true, true, true, true)); }

// The left edges of the columns in a width (and the width as the last edge).
std::vector<int> Edges(const std::vector<Column>& cols, int width) {
  const int total = std::accumulate(cols.begin(), cols.end(), 0,
                                    [](int s, const Column& c) { return s + c.weight; });
  std::vector<int> edges;
  int sum = 0;
  for (const Column& c : cols) {
    edges.push_back(width * sum / total);
    sum += c.weight;
  }
  edges.push_back(width);
  return edges;
}

// Cells of one row: a text, or a mark ("\x01" set, "\x02" clear).
void PaintCells(QPainter& p, const QRect& r, const std::vector<Column>& cols,
                const std::vector<QString>& cells, const InfoRowList& list) {
  const std::vector<int> edges = Edges(cols, r.width());
  const int pad = list.fontMetrics().averageCharWidth() / 2;
  for (std::size_t i = 0; i < cols.size() && i < cells.size(); ++i) {
    const QRect cell(edges[i] + pad, r.top(), edges[i + 1] - edges[i] - 2 * pad, r.height());
    if (cells[i] == QStringLiteral("\x01")) {
      const int side = r.height() - 2;
      DrawCheckMark(p, QRect(cell.center().x() - side / 2, r.top() + 1, side, side), p.pen().color());
      continue;
    }
    if (cells[i] == QStringLiteral("\x02")) continue;
    p.drawText(cell, (cols[i].right ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter, cells[i]);
  }
}

QString Mark(bool on) { return on ? QStringLiteral("\x01") : QStringLiteral("\x02"); }

}  // namespace

VIU_DO_Dlg::VIU_DO_Dlg(std::int32_t firmId, bool edekCommands, int year, int firstMonth,
                       int lastMonth, QWidget* parent)
    : EdekDlg(246, kBarHelp | kBarPrint | kBarUpdate | (edekCommands ? kBarEdek : 0u), parent),
      edekCommands_(edekCommands) {
  setWindowTitle(QStringLiteral("VIU-DO"));
  form.firmId = firmId;
  form.year = year;
  form.firstMonth = firstMonth;
  form.lastMonth = lastMonth;
}

VIU_DO_Dlg::~VIU_DO_Dlg() = default;

InfoRowList* VIU_DO_Dlg::List(int id) const { return FindCtrlAs<InfoRowList>(this, id); }

void VIU_DO_Dlg::CreateControls() {
  auto* box = new QVBoxLayout(Body());
  auto* a = new QGridLayout;
  a->addWidget(new SectTitle2(QStringLiteral("&A. MIEJSCE I CEL SKŁADANIA"), Body()), 0, 0, 1, 2);
  purpose_ = new QComboBox(Body());
  SetCtrlId(purpose_, viuctl::kPurpose);
  purpose_->addItems({QStringLiteral("złożenie deklaracji"), QStringLiteral("wersja robocza deklaracji")});
  a->addWidget(purpose_, 1, 0);
  auto* fillLabel = new Label(QStringLiteral("&Data wypełn.:"), true, Body());
  fillDate_ = new CDateCombo(Body());
  SetCtrlId(fillDate_, viuctl::kFillDate);
  fillLabel->setBuddy(fillDate_);
  a->addWidget(fillLabel, 0, 2);
  a->addWidget(fillDate_, 1, 2);
  a->addWidget(new SectTitle2(QStringLiteral("B. PODATNIK"), Body()), 0, 3);
  a->addWidget(new Label(QStringLiteral("NIP"), true, Body()), 1, 3);
  auto* nip = new QLabel(Body());
  SetCtrlId(nip, 4322);
  a->addWidget(nip, 2, 3);
  auto* nameLabel = new Label(QString(), true, Body());
  SetCtrlId(nameLabel, 4324);
  a->addWidget(nameLabel, 1, 4);
  auto* name = new QLabel(Body());
  SetCtrlId(name, 4325);
  a->addWidget(name, 2, 4);
  a->setColumnStretch(4, 1);
  box->addLayout(a);

  auto* c1 = new QHBoxLayout;
  c1->addWidget(new SectTitle2(QStringLiteral("C.&1. OKRES"), Body()));
  c1->addWidget(new Label(QStringLiteral("(opcjonalny)"), true, Body()));
  c1->addWidget(new QLabel(QStringLiteral("od:"), Body()));
  start_ = new CDateCombo(Body());
  SetCtrlId(start_, viuctl::kPeriodStart);
  c1->addWidget(start_);
  c1->addWidget(new QLabel(QStringLiteral("do:"), Body()));
  end_ = new CDateCombo(Body());
  SetCtrlId(end_, viuctl::kPeriodEnd);
  c1->addWidget(end_);
  c1->addStretch(1);
  box->addLayout(c1);
  for (CDateCombo* d : {fillDate_, start_, end_})
    connect(d, &QComboBox::editTextChanged, this, [this] { m_modified = true; });

  auto addList = [&](int id, const QString& title, const std::vector<Column>& cols) {
    box->addWidget(new SectTitle2(title, Body()));
    auto* heads = new QHBoxLayout;
    for (const Column& c : cols) {
      auto* h = new Label(QString::fromUtf8(c.head), false, Body());
      if (c.right) h->setAlignment(Qt::AlignRight | Qt::AlignBottom);
      heads->addWidget(h, c.weight);
    }
    box->addLayout(heads);
    auto* list = new InfoRowList(Body());
    SetCtrlId(list, id);
    box->addWidget(list, 1);
    return list;
  };
  auto total = [&](QGridLayout* g, int row, int index, const QString& label) {
    auto* t = new CNumStatic(true, 2, true, Body());
    SetCtrlId(t, viuctl::kFirstTotal + index);
    t->SetLabel(QString::number(13 + index) + QLatin1Char('.'));
    totals_[static_cast<std::size_t>(index)] = t;
    g->addWidget(new QLabel(label, Body()), row, 0, Qt::AlignRight);
    g->addWidget(t, row, 1);
  };
  InfoRowList* s1 = addList(viuctl::kSupply1List, QStringLiteral("C.&2. DOSTAWY Z PAŃSTWA IDENTYFIKACJI"),
                            kSupply1Cols);
  auto* t1 = new QGridLayout;
  t1->setColumnStretch(0, 1);
  total(t1, 0, 0, QStringLiteral("Razem VAT od świadczenia usług"));
  total(t1, 1, 1, QStringLiteral("Razem VAT od dostaw towarów"));
  box->addLayout(t1);
  InfoRowList* s2 =
      addList(viuctl::kSupply2List, QStringLiteral("C.&3. DOSTAWY Z INNYCH PAŃSTW"), kSupply2Cols);
  auto* t2 = new QGridLayout;
  t2->setColumnStretch(0, 1);
  total(t2, 0, 2, QStringLiteral("Razem VAT od świadczenia usług"));
  total(t2, 1, 3, QStringLiteral("Razem VAT od dostaw towarów"));
  total(t2, 2, 4, QStringLiteral("Razem VAT (bez korekt)"));
  box->addLayout(t2);
  auto* bottom = new QHBoxLayout;
  auto* left = new QVBoxLayout;
  auto* right = new QVBoxLayout;
  bottom->addLayout(left, 2);
  bottom->addLayout(right, 1);
  box->addLayout(bottom);
  QVBoxLayout* keep = box;
  box = left;
  InfoRowList* c5 = addList(viuctl::kCorrectionList, QStringLiteral("C.&5. KOREKTY"), kCorrectionCols);
  box = right;
  InfoRowList* c6 = addList(viuctl::kBalanceList, QStringLiteral("C.&6. SALDO"), kBalanceCols);
  box = keep;
  auto* t3 = new QGridLayout;
  t3->setColumnStretch(0, 1);
  total(t3, 0, 5, QStringLiteral("do wpłaty"));
  box->addLayout(t3);

  s1->SetRowPainter([this, s1](QPainter& p, int row, const QRect& r) {
    const Supply1Row& x = form.InView().supply1[static_cast<std::size_t>(row)];
    PaintCells(p, r, kSupply1Cols,
               {Q(x.country), Mark(x.goods), Rate(x.rate), Mark(x.reduced), Money(x.taxable), Money(x.vat)},
               *s1);
  });
  s2->SetRowPainter([this, s2](QPainter& p, int row, const QRect& r) {
    const Supply2Row& x = form.InView().supply2[static_cast<std::size_t>(row)];
    PaintCells(p, r, kSupply2Cols,
               {Q(x.country), Q(x.fromCountry), x.numberKind == 0 ? Q(x.number) : QString(),
                x.numberKind == 1 ? Q(x.number) : QString(), Mark(x.goods), Rate(x.rate),
                Mark(x.reduced), Money(x.taxable), Money(x.vat)},
               *s2);
  });
  c5->SetRowPainter([this, c5](QPainter& p, int row, const QRect& r) {
    const CorrectionRow& x = form.InView().corrections[static_cast<std::size_t>(row)];
    PaintCells(p, r, kCorrectionCols,
               {Q(x.country),
                QStringLiteral("%1 kw. %2").arg((x.quarter % 12 + 1) / 3).arg(x.quarter / 12),
                Money(x.vat)},
               *c5);
  });
  c6->SetRowPainter([this, c6](QPainter& p, int row, const QRect& r) {
    const BalanceRow& x = form.InView().balances[static_cast<std::size_t>(row)];
    PaintCells(p, r, kBalanceCols, {Q(x.country), Money(x.balance)}, *c6);
  });
}

void VIU_DO_Dlg::ShowView() {
  const ViuCopy& c = form.InView();
  const int ids[4] = {viuctl::kSupply1List, viuctl::kSupply2List, viuctl::kCorrectionList,
                      viuctl::kBalanceList};
  const std::size_t counts[4] = {c.supply1.Count(), c.supply2.Count(), c.corrections.Count(),
                                 c.balances.Count()};
  const bool stored = form.view == 1;
  for (int i = 0; i < 4; ++i) {
    InfoRowList* list = List(ids[i]);
    list->SetRowCount(static_cast<int>(counts[i]));
    list->SetDifference(stored && (form.mask & (1u << i)));
    list->viewport()->update();
  }
  for (int t = 0; t < 6; ++t) {
    totals_[static_cast<std::size_t>(t)]->SetAmount(c.totals[static_cast<std::size_t>(t)]);
    SetMarked(totals_[static_cast<std::size_t>(t)], stored && (form.mask & viumask::Total(t)));
  }
}

bool VIU_DO_Dlg::OnInitDialog() {
  if (edekCommands_) UseEdekMenu(false);
  const bool result = EdekDlg::OnInitDialog();
  FindCtrlAs<QLabel>(this, 4322)->setText(Q(form.nip));
  FindCtrlAs<QLabel>(this, 4324)
      ->setText(form.natural ? QStringLiteral("Nazwisko, pierwsze imię") : QStringLiteral("Nazwa pełna"));
  FindCtrlAs<QLabel>(this, 4325)->setText(Q(form.DisplayName()));
  setWindowTitle(Q(form.Caption()));
  UpdateData(false);
  ShowView();
  EnableCommand(kUpdateCommand, form.mask != 0 && form.view == 1);
  m_modified = form.isNew;
  return result;
}

bool VIU_DO_Dlg::DoDataExchange(bool save) {
  if (save) {
    form.purpose = purpose_->currentIndex() == 1 ? 1 : 0;
    form.fillDate = fillDate_->IsValid() ? fillDate_->GetDate().ToPacked() : 0;
    form.periodStart = start_->IsValid() ? start_->GetDate().ToPacked() : 0;
    form.periodEnd = end_->IsValid() ? end_->GetDate().ToPacked() : 0;
    return true;
  }
  purpose_->setCurrentIndex(form.purpose);
  fillDate_->SetDate(CDate(form.fillDate));
  start_->SetDate(CDate(form.periodStart));
  end_->SetDate(CDate(form.periodEnd));
  return true;
}

bool VIU_DO_Dlg::Validate() {
  UpdateData(true);
  ViuDoDateBoxes boxes;
  boxes.fillValid = fillDate_->IsValid() && !fillDate_->IsEmpty();
  boxes.startValid = start_->IsValid();
  boxes.endValid = end_->IsValid();
  std::size_t row = 0;
  const int focus = form.Validate(boxes, &row);
  if (focus == 0) return true;
  // A refused row of a list is selected.
  if (focus == viuctl::kSupply1List || focus == viuctl::kSupply2List ||
      focus == viuctl::kCorrectionList)
    List(focus)->SetCurrentRow(static_cast<int>(row));
  if (QWidget* w = FindCtrl(this, focus)) w->setFocus();
  return false;
}

const EdekEdition* VIU_DO_Dlg::GetEdition() const {
  edition_ = form.Edek();
  return &edition_;
}

XmlElemRef VIU_DO_Dlg::BuildDeclaration(bool sending) {
  return form.BuildXml(sending, [this] { return Validate(); });
}

void VIU_DO_Dlg::OnUpdate() {
  form.ShowComputed();
  ShowView();
  EnableCommand(kUpdateCommand, false);
  m_modified = true;
}

void VIU_DO_Dlg::OnPrint() {
  if (Validate()) PrintViuDoPdf(form);
}

void VIU_DO_Dlg::OnCommand(int id) {
  switch (id) {
    case 21:
      OnPrint();
      return;
    case kUpdateCommand:
      OnUpdate();
      return;
    case edekcmd::kSendSigned:
      if (GetProgramSettings().instructions &&
          MsgBoxCaption(std::string(kViuDoInstruction1) + "\n\n" +
                            ViuDoEditionOf(form.version).instruction2,
                        "Pouczenia", MB_OKCANCEL | MB_ICONINFORMATION) != IDOK)
        return;
      break;
    default:
      break;
  }
  EdekDlg::OnCommand(id);
}

void CreateViuDo(std::int32_t firmId, int year, int lastMonth) {
  if (year * 12 + lastMonth - 1 <= 24259) {
    MsgBox("Deklaracje VIU-DO składa się od trzeciego kwartału 2021 r.", MB_OK | MB_ICONINFORMATION);
    return;
  }
  if (GetVatPeriodKind(firmId, year, lastMonth) == 0 &&
      !IsVatUeMonthInForce(firmId, year, lastMonth) &&
      MsgBox("W danym okresie firma nie jest czynnym podatnikiem VAT ani podatnikiem VAT UE.\nCzy na "
             "pewno chcesz sporządzić informację VIU-DO?",
             MB_YESNO | MB_ICONSTOP | MB_DEFBUTTON2) != IDYES)
    return;
  const PackedDate end = PackedLastDayOfMonth(year, lastMonth);
  if (!EdekRegKey(0, firmId, "").ConfirmNewFiling("VIU-DO", &end, 0, true)) return;
  VIU_DO_Dlg dlg(firmId, true, year, lastMonth - 2, lastMonth);
  if (dlg.form.InitNew()) dlg.DoModal();
}

void OpenStoredViuDo(std::int32_t firmId, const XmlElemRef& root, const std::string& ref,
                     bool edekCommands) {
  VIU_DO_Dlg dlg(firmId, edekCommands, 0, 0, 0);
  dlg.m_refNo = ref;
  dlg.m_fromRegister = true;
  if (dlg.form.LoadStored(root)) dlg.DoModal();
}
