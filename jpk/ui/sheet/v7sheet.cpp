/*
 * Shows one V7Document as a modal sheet: a declaration page when the document has a declaration,
 * two register pages and a taxpayer page. The pages hold no data of their own; edits go straight
 * into the shared document, derived positions are recomputed and redrawn, and V7Sheet::UserChanged
 * then marks the sheet modified and turns a document that is not new into a correction. Until the
 * document is rebuilt, what differs from the books is marked; Update takes the books' data over
 * and sets rebuilt, which ends the comparison. The entry points prepare the document first, then
 * build the sheet, call AddPages and run DoModal.
 */
#include "jpk/ui/sheet/v7sheet.h"

#include <QCheckBox>
#include <algorithm>
#include <cstdio>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include "bank/transfers/pendingtransfers.h"
#include "bank/ui/controls/bankacctcombo.h"
#include "bank/ui/transfers/taxtransferdlg.h"
#include "base/app/workmonth.h"
#include "base/dates/monthnames.h"
#include "base/msgbox/msgbox.h"
#include "base/text/identifiers.h"
#include "baseui/ui/controls/basecombo.h"
#include "baseui/ui/controls/editbtn.h"
#include "baseui/ui/controls/numeditfamily.h"
#include "baseui/ui/controls/numstatic.h"
#include "baseui/ui/dialogs/commands.h"
#include "baseui/ui/dialogs/ctrlid.h"
#include "baseui/ui/dialogs/monthsel.h"
#include "baseui/ui/display/scheme.h"
#include "baseui/ui/helpers/mainwindow.h"
#include "baseui/ui/helpers/qtext.h"
#include "documents/record/doccodes.h"
#include "firms/firmrecord.h"
#include "firms/ownerrecord.h"
#include "firms/shares.h"
#include "firms/ui/taxoffices.h"
#include "shell/app/appstate.h"

namespace {

// The controls of the positions (the declaration's table).
int DisplayId(int p) {
  // Positions 10 to 30 run in step with the ids, so 10 gives 4251 and 30 gives 4271. From 31 on
  // the step is broken (4275), hence the separate cases.
  if (p >= 10 && p <= 30) return 4251 + p - 10;
  if (p == 31) return 4275;
  if (p == 32) return 4276;
  switch (p) {
    case 37: return 4281;
    case 38: return 4282;
    case 68: return 4363;
    case 69: return 4364;
    case 40: return 4287;
    case 41: return 4288;
    case 42: return 4289;
    case 43: return 4290;
    case 46: return 4339;
    case 47: return 4340;
    case 48: return 4293;
    case 51: return 4296;
    case 53: return 4298;
    case 62: return 4303;
  }
  // 0 means no display control. CreateControls asks EditId first, so the entry positions never get
  // this far.
  return 0;
}

// The 0 at the end doubles as the answer "not an entry": CreateControls makes an edit box for a
// nonzero id and a display box otherwise.
int EditId(int p) {
  switch (p) {
    case 33: return 4279;
    case 34: return 4341;
    case 35: return 4280;
    case 36: return 4342;
    case 39: return 4283;
    case 44: return 4291;
    case 45: return 4292;
    case 49: return 4294;
    case 50: return 4295;
    case 52: return 4297;
    case 54: return 4299;
    case 60: return 4365;
  }
  return 0;
}

// The positions ShowResults compares between fileSums and booksSums. It indexes displays_ with
// them unchecked, so a position added here also needs a display box made in CreateControls.
constexpr int kSumPositions[] = {10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25,
                                 26, 27, 28, 29, 30, 31, 32, 68, 69, 40, 41, 42, 43, 46, 47};

// The declaration shows its positions with 0 decimals, the register pages show amounts with 2 and
// the row count with 0.
CNumStatic* PositionBox(QWidget* parent, int id, const QString& label, int decimals) {
  auto* d = new CNumStatic(true, decimals, true, parent);
  SetCtrlId(d, id);
  d->SetLabel(label);
  return d;
}

QLabel* Text(QWidget* parent, int id, const QString& text = {}) {
  auto* l = new QLabel(text, parent);
  SetCtrlId(l, id);
  return l;
}

// The columns 1..5 the register page lists of a row, and the dates they
// show; the other fields are compared only as a whole.
void ListedCells(const SprzedazRow& x, QString* out) {
  // The caller's array needs at least six strings. Element 0 is left alone, as V7RowsModel::data
  // puts the row's ordinal there.
  out[1] = Q(x.number);
  out[2] = Q(x.document);
  out[3] = Q(FormatPackedDate(x.issueDate));
  // A zero sale date means there is none and gives an empty cell, as does a zero document type
  // below.
  out[4] = x.saleDate ? Q(FormatPackedDate(x.saleDate)) : QString();
  out[5] = x.docType ? Q(SalesDocTypeName(x.docType)) : QString();
}
void ListedCells(const ZakupRow& x, QString* out) {
  // The fields must stay in the same slots as the column headers of the purchase register, because
  // data compares the row and the books' row slot by slot.
  out[1] = Q(x.number);
  out[2] = Q(x.document);
  out[3] = Q(FormatPackedDate(x.purchaseDate));
  out[4] = x.receiptDate ? Q(FormatPackedDate(x.receiptDate)) : QString();
  out[5] = x.docType ? Q(PurchaseDocTypeName(x.docType)) : QString();
}
// The row with its two dates taken from another.
SprzedazRow WithDatesOf(SprzedazRow a, const SprzedazRow& from) {
  // The row comes by value, so the caller's row keeps its own dates. With the dates made equal, a
  // whole-row comparison no longer reports a difference that the date columns already show.
  a.issueDate = from.issueDate;
  a.saleDate = from.saleDate;
  return a;
}
ZakupRow WithDatesOf(ZakupRow a, const ZakupRow& from) {
  a.purchaseDate = from.purchaseDate;
  a.receiptDate = from.receiptDate;
  return a;
}

}  // namespace

// --- the declaration page --------------------------------------------------

V7DeklPg::V7DeklPg(V7Sheet& sheet, unsigned templateId) : BasePage(templateId), sheet_(sheet) {
  SetTitle(QStringLiteral("Deklaracja"));
}

void V7DeklPg::CreateControls() {
  auto* grid = new QGridLayout(this);
  grid->setHorizontalSpacing(6);
  grid->setVerticalSpacing(3);
  int row = 0, col = 0;
  // Puts a control in the next cell, six to a grid line. It changes row and col, which the code
  // after the loop goes on using.
  auto place = [&](QWidget* w) {
    grid->addWidget(w, row, col);
    if (++col == 6) {
      col = 0;
      ++row;
    }
  };
  const int order[] = {10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27,
                       28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 68, 69, 39, 40, 41, 42, 43,
                       44, 45, 46, 47, 48, 49, 50, 51, 52, 53, 54, 60, 62};
  for (int p : order) {
    const QString label = QStringLiteral("%1.").arg(p);
    // The same number decides both the kind of control and its id, so a position must not appear
    // in both EditId and DisplayId.
    if (const int id = EditId(p)) {
      auto* e = new CNumEdit8d0(this);
      SetCtrlId(e, id);
      e->SetLabel(label);
      edits_[p] = e;
      // The lambda captures the position, so one handler serves all the entries and can tell which
      // one changed.
      QObject::connect(e, &CNumEdit::changed, this, [this, p] { OnEntryChanged(p); });
      place(e);
    } else {
      auto* d = PositionBox(this, DisplayId(p), label, 0);
      displays_[p] = d;
      place(d);
    }
  }
  // Closes a line that is only partly filled. The 49 positions fill eight lines and one cell of
  // the ninth, so row is 8 and col 1 here, and the next controls start in row 9.
  if (col) ++row;
  col = 0;
  grid->addWidget(new QLabel(QStringLiteral("Termin zwrotu:"), this), row, 0);
  refundTerm_ = new DropList(this);
  SetCtrlId(refundTerm_, 4344);
  // The items are added in the order of the variant's terms, since the list index itself is what
  // declaration.refundTerm stores.
  for (const V7RefundTerm& t : V7VariantOf(sheet_.doc().variant).refundTerms)
    refundTerm_->addItem(QString::fromUtf8(t.label));
  grid->addWidget(refundTerm_, row, 1, 1, 2);
  // Connected after the items are in: adding the first item to an empty combo box selects it and
  // would already call this handler.
  QObject::connect(refundTerm_, &QComboBox::currentIndexChanged, this, [this](int i) {
    if (filling_) return;
    sheet_.doc().declaration.refundTerm = i;
    OnUserChange();
  });
  grid->addWidget(new QLabel(QStringLiteral("61. Rodzaj zobowiązania:"), this), row, 3);
  p61_ = new QLineEdit(this);
  SetCtrlId(p61_, 4366);
  p61_->setMaxLength(240);
  grid->addWidget(p61_, row++, 4, 1, 2);
  // textEdited fires for typing only, not for setText, so ShowAll can fill the field without this
  // handler writing to the document.
  QObject::connect(p61_, &QLineEdit::textEdited, this, [this](const QString& t) {
    sheet_.doc().declaration.p61 = S(t);
    OnUserChange();
  });
  const std::pair<int, const char*> marks[] = {{4305, "art.119"}, {4306, "art.120 ust.4 lub 5"},
                                               {4307, "art.122"}, {4308, "art.136"},
                                               {4309, "art.109b ust.4"}, {4359, "Obniżenie wg art. 108d"}};
  col = 0;
  for (const auto& [id, text] : marks) {
    // The 4309 mark (p660) exists only on template 630, which AddPages picks for any variant other
    // than 0. Code going through marks_ must therefore not expect all six boxes.
    if (id == 4309 && GetTemplateId() != 630) continue;
    auto* box = new QCheckBox(QString::fromUtf8(text), this);
    SetCtrlId(box, id);
    marks_[id] = box;
    grid->addWidget(box, row, col++);
    // clicked, unlike toggled, is not sent by setChecked, so filling the boxes in ShowAll does not
    // come back here as an edit.
    QObject::connect(box, &QCheckBox::clicked, this, [this, id](bool on) {
      V7Declaration& d = sheet_.doc().declaration;
      (id == 4305 ? d.p63 : id == 4306 ? d.p64 : id == 4307 ? d.p65 : id == 4308 ? d.p66
                                                 : id == 4309 ? d.p660 : d.p67) = on;
      OnUserChange();
    });
  }
  ++row;
  grid->addWidget(new QLabel(QStringLiteral("Uzasadnienie korekty:"), this), row++, 0, 1, 2);
  ordzu_ = new QPlainTextEdit(this);
  SetCtrlId(ordzu_, 5734);
  ordzu_->setMaximumHeight(60);
  grid->addWidget(ordzu_, row, 0, 1, 5);
  QObject::connect(ordzu_, &QPlainTextEdit::textChanged, this, [this] {
    // textChanged is also sent for setPlainText, so without this test ShowAll would count as the
    // user's edit.
    if (filling_) return;
    std::string text = S(ordzu_->toPlainText());
    if (text.size() > 3500) text.resize(3500);
    sheet_.doc().declaration.ordzu = text;
    OnUserChange();
  });
  auto* transfer = new QPushButton(QStringLiteral("Prze&lew..."), this);
  SetCtrlId(transfer, 4316);
  grid->addWidget(transfer, row, 5, Qt::AlignBottom);
  QObject::connect(transfer, &QPushButton::clicked, this, [this] { Transfer(); });
}

// Fills the page first and then locks it if the sheet is read-only. The transfer button stays
// usable, since Transfer changes nothing in the document.
bool V7DeklPg::OnInitDialog() {
  ShowAll();
  const bool readOnly = sheet_.ReadOnly();
  for (auto& [p, e] : edits_) e->setReadOnly(readOnly);
  p61_->setReadOnly(readOnly);
  ordzu_->setReadOnly(readOnly);
  refundTerm_->setEnabled(!readOnly);
  for (auto& [id, box] : marks_) box->setEnabled(!readOnly);
  return true;
}

void V7DeklPg::ShowAll() {
  // While filling_ is set the change handlers return at once. Without it, writing the values into
  // the controls would store them again and could turn the document into a correction.
  filling_ = true;
  const V7Document& doc = sheet_.doc();
  for (auto& [p, e] : edits_) e->SetAmount(doc.Position(p));
  p61_->setText(Q(doc.declaration.p61));
  ordzu_->setPlainText(Q(doc.declaration.ordzu));
  for (auto& [id, box] : marks_) {
    const V7Declaration& d = doc.declaration;
    // This choice by id must match the one in the click handler of CreateControls. An id not named
    // falls through to p67, which is how 4359 gets there.
    box->setChecked(id == 4305 ? d.p63 : id == 4306 ? d.p64 : id == 4307 ? d.p65
                    : id == 4308 ? d.p66 : id == 4309 ? d.p660 : d.p67);
  }
  EnableJustification(doc.correction);
  ShowResults();
  ShowRefundTerm();
  filling_ = false;
}

// Redraws the display boxes from the document and refreshes the marks. The edit boxes are not
// rewritten, so it can run while the user is typing in one of them.
void V7DeklPg::ShowResults() {
  const V7Document& doc = sheet_.doc();
  for (auto& [p, d] : displays_) d->SetAmount(doc.Position(p));
  // The sums that differ from the books, and the carry that differs from the
  // verified one, in red (never once the file is rebuilt).
  const bool compare = !doc.isNew && !doc.rebuilt;
  for (int p : kSumPositions)
    SetMarked(displays_[p], compare && doc.fileSums.P(p) != doc.booksSums.P(p));
  SetMarked(edits_[39], compare && doc.declaration.P(39) != doc.verifiedCarry);
}

void V7DeklPg::ShowRefundTerm() {
  const V7Document& doc = sheet_.doc();
  // The refund term is offered only when position 54 is above zero, so 0 hides the list and 100
  // shows it. The chosen index stays in the document while the list is hidden. Position 61 depends
  // on position 60 in the same way, but is disabled, not hidden.
  const bool refund = CAmount::FromRaw(0) < doc.declaration.P(54);
  refundTerm_->setVisible(refund);
  // setCurrentIndex runs the list's change handler, so ShowAll and OnEntryChanged both hold
  // filling_ set around this method.
  refundTerm_->setCurrentIndex(doc.declaration.refundTerm);
  p61_->setEnabled(CAmount::FromRaw(0) < doc.declaration.P(60));
}

void V7DeklPg::EnableJustification(bool on) { ordzu_->setEnabled(on); }

void V7DeklPg::FocusControl(int id) {
  // An id that is not on the page is ignored and the focus stays where it was.
  if (QWidget* w = FindCtrl(this, id)) w->setFocus();
}

// The path of every typed amount: store it, recompute what depends on it, redraw the results,
// bring the extra register row into line, then report the change. The order matters, as each step
// reads what the one before it wrote.
void V7DeklPg::OnEntryChanged(int position) {
  if (filling_) return;
  V7Document& doc = sheet_.doc();
  const CAmount value = edits_[position]->GetAmount();
  // An emptied box is stored as zero, so the declaration does not receive a null amount from here.
  doc.declaration.P(position) = value.IsNull() ? CAmount::FromRaw(0) : value;
  // A change of position 39 recomputes only once the page is initialized; the other entries
  // recompute at once.
  if (position != 39 || IsInitialized()) RecomputeV7After(doc, position);
  // Raised again because ShowRefundTerm sets the list's index, which would otherwise be taken for
  // a choice by the user.
  filling_ = true;
  ShowResults();
  ShowRefundTerm();
  filling_ = false;
  // Positions 33 to 36 feed the extra sales row, 44 and 45 the extra purchase row. Typing in 34
  // thus updates the sales register, while typing in 39 touches neither.
  if (position >= 33 && position <= 36) {
    doc.UpdateExtraSalesRow();
    sheet_.ExtraRowsChanged(true);
  } else if (position == 44 || position == 45) {
    doc.UpdateExtraPurchaseRow();
    sheet_.ExtraRowsChanged(false);
  }
  OnUserChange();
}

void V7DeklPg::OnUserChange() {
  // Changes made by code, or while the page is not visible, do not count as the user's. The
  // handlers have already written to the document by now; only the marking as modified is skipped.
  if (filling_ || !isVisible()) return;
  SetModified(true);
  sheet_.UserChanged();
}

// Opens a tax transfer form filled in from the declaration and the firm's record. The result goes
// to the list of pending transfers and the V7 document stays as it was.
void V7DeklPg::Transfer() {
  V7Document& doc = sheet_.doc();
  FirmRecord firm;
  if (!firm.Load(doc.firmId())) return;
  CTransferPodatkiDlg dlg(nullptr, this);
  dlg.firmId = doc.firmId();
  dlg.officeName = doc.taxOfficeName.empty() ? doc.taxOfficeCode : doc.taxOfficeName;
  dlg.amount = doc.declaration.P(51);
  dlg.payerName = firm.fullName.empty() ? firm.ShortName() : firm.fullName;
  dlg.payerAddress = firm.FormatAddress();
  dlg.AccountCombo()->LoadForFirm(doc.firmId(), "PLN", "", 0);
  std::string pesel;
  OwnerRecord owner;
  // The PESEL is passed on only for a natural person whose owner record is found in the firm;
  // otherwise it stays empty.
  if (doc.fileTaxpayer.natural && GetOwnerShareInFirm(doc.firmId(), &owner)) pesel = owner.Pesel();
  dlg.SetPayerIds(doc.fileTaxpayer.nip, pesel);
  char period[16];
  // Year in two digits, a letter and a number: September 2024 gives 24M09, the quarter ending in
  // it 24K03. The division by 3 relies on month() being the last month of the quarter.
  if (doc.quarterly())
    std::snprintf(period, sizeof period, "%02dK%02d", doc.year() % 100, doc.month() / 3);
  else
    std::snprintf(period, sizeof period, "%02dM%02d", doc.year() % 100, doc.month());
  dlg.period = period;
  dlg.formSymbol = doc.quarterly() ? "VAT-7K" : "VAT-7";
  // Nothing has been created up to here, so cancelling leaves no trace.
  if (dlg.DoModal() != IDOK) return;
  auto transfer = std::make_unique<TransferData>();
  dlg.FillFormData(*transfer);
  transfer->owner = 0;
  transfer->firmId = doc.firmId();
  // The pending list takes over the ownership, and transfer must not be used after the move.
  AddPendingTransfer(std::move(transfer));
}

// --- the taxpayer page -----------------------------------------------------

V7HdrPg::V7HdrPg(V7Sheet& sheet) : BasePage(646), sheet_(sheet) {
  SetTitle(QStringLiteral("Miejsce i cel składania oraz dane podatnika"));
}

void V7HdrPg::CreateControls() {
  auto* grid = new QGridLayout(this);
  int row = 0;
  grid->addWidget(new QLabel(QStringLiteral("Urząd skarbowy:"), this), row, 0);
  office_ = new EditBtn(this);
  SetCtrlId(office_, 4323);
  grid->addWidget(office_, row, 1);
  officeName_ = Text(this, 2542);
  grid->addWidget(officeName_, row++, 2, 1, 2);
  QObject::connect(office_, &QPushButton::clicked, this, [this] { PickOffice(); });
  correction_ = new QCheckBox(QStringLiteral("&Korekta"), this);
  SetCtrlId(correction_, 4318);
  // The box only displays doc.correction: it lets mouse clicks through and takes no focus, so the
  // user cannot switch it and it changes only from code.
  correction_->setAttribute(Qt::WA_TransparentForMouseEvents);
  correction_->setFocusPolicy(Qt::NoFocus);
  grid->addWidget(correction_, row++, 1);
  grid->addWidget(new QLabel(QStringLiteral("NIP:"), this), row, 0);
  nip_ = Text(this, 4322);
  grid->addWidget(nip_, row++, 1, 1, 3);
  nameLabel_ = Text(this, 4324);
  grid->addWidget(nameLabel_, row, 0);
  name_ = Text(this, 4325);
  grid->addWidget(name_, row++, 1, 1, 3);
  grid->addWidget(new QLabel(QStringLiteral("Telefon:"), this), row, 0);
  phone_ = Text(this, 4319);
  grid->addWidget(phone_, row++, 1, 1, 3);
  grid->addWidget(new QLabel(QStringLiteral("E-mail:"), this), row, 0);
  email_ = Text(this, 4343);
  grid->addWidget(email_, row++, 1, 1, 3);
  grid->setRowStretch(row, 1);
  grid->setColumnStretch(3, 1);
  for (QLabel* l : {nip_, name_, phone_, email_, officeName_}) l->setAutoFillBackground(true);
}

bool V7HdrPg::OnInitDialog() {
  ShowAll();
  // The office button is the only control here that can change the document, so it alone has to be
  // locked.
  office_->setEnabled(!sheet_.ReadOnly());
  return true;
}

// Shows the taxpayer as the file has it and marks what differs from the books' taxpayer. It can be
// called again at any time, and each mark is worked out anew, set or cleared.
void V7HdrPg::ShowAll() {
  const V7Document& doc = sheet_.doc();
  const V7Taxpayer& f = doc.fileTaxpayer;
  const V7Taxpayer& b = doc.booksTaxpayer;
  office_->setText(Q(doc.taxOfficeCode));
  officeName_->setText(Q(doc.taxOfficeName));
  correction_->setChecked(doc.correction);
  nip_->setText(Q(f.nip));
  nameLabel_->setText(f.natural ? QStringLiteral("Nazwisko, pierwsze imię, data urodzenia")
                                : QStringLiteral("Nazwa pełna"));
  name_->setText(Q(doc.BuildTaxpayerText()));
  phone_->setText(Q(f.phone));
  email_->setText(Q(f.email));
  const bool compare = !doc.isNew && !doc.rebuilt;
  // Only the digits are compared, so a number written as 12-34 equals 1234 and is not marked.
  SetMarked(nip_, compare && DigitsOnly(f.nip) != DigitsOnly(b.nip));
  SetMarked(phone_, compare && f.phone != b.phone);
  SetMarked(email_, compare && f.email != b.email);
  // A change between a natural person and another taxpayer counts as a difference by itself.
  // Otherwise only the fields of the kind at hand count: first name, surname and birth date, or
  // the full name.
  const bool nameDiffers =
      f.natural != b.natural ||
      (f.natural ? f.firstName != b.firstName || f.surname != b.surname || f.birthDate != b.birthDate
                 : f.fullName != b.fullName);
  SetMarked(name_, compare && nameDiffers);
}

void V7HdrPg::TickCorrection() { correction_->setChecked(true); }

void V7HdrPg::FocusOffice() { office_->setFocus(); }

void V7HdrPg::PickOffice() {
  V7Document& doc = sheet_.doc();
  // The dialog works on copies, so cancelling it leaves the document untouched.
  std::string code = doc.taxOfficeCode;
  std::string name = doc.taxOfficeName;
  if (!PickTaxOffice(code, &name, this)) return;
  // Choosing the same office again is not a change; without this test it would turn the document
  // into a correction.
  if (code == doc.taxOfficeCode && name == doc.taxOfficeName) return;
  doc.taxOfficeCode = code;
  doc.taxOfficeName = name;
  office_->setText(Q(code));
  officeName_->setText(Q(name));
  SetModified(true);
  sheet_.UserChanged();
}

// --- the register pages ----------------------------------------------------

int V7RowsModel::rowCount(const QModelIndex& parent) const {
  // A flat table: Qt also asks for the children of a cell, and those must number 0.
  if (parent.isValid()) return 0;
  return static_cast<int>(doc_.rows().Count(sales_ ? V7ShownSales(doc_) : V7ShownPurchases(doc_)));
}

QVariant V7RowsModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
  // The seventh column has no title and no text. Its background alone tells that the row differs
  // from the books in a field the other columns do not show.
  static const char* const kSales[] = {"Lp.", "NIP nabywcy", "Numer dokumentu", "Data wystawienia",
                                       "Data sprzedaży", "Typ", ""};
  static const char* const kPurchases[] = {"Lp.", "NIP sprzedawcy", "Numer dokumentu", "Data zakupu",
                                           "Data wpływu", "Typ", ""};
  return QString::fromUtf8((sales_ ? kSales : kPurchases)[section]);
}

// Reads the row from the store on every call, whatever the role, and keeps nothing between calls.
// Rows are matched by place and not by document number, so one row missing in the middle marks the
// rows after it wherever their contents differ.
QVariant V7RowsModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  const std::int64_t pos = index.row();
  const int col = index.column();
  const V7RowStore& rows = doc_.rows();
  // A stored file's rows are compared with the books' row at the same place.
  const bool compare = !doc_.rebuilt;
  QString cells[6];
  QString books[6];
  bool hasBooks = false;
  bool otherDiffers = false;
  // Lists the row and, where the books hold one at the same place, compares them.
  auto compareRows = [&](auto& r, auto& b, V7RowStore::List shown, V7RowStore::List booksList) {
    rows.Get(shown, pos, r);
    // With no comparison wanted the books' list is not read at all, and hasBooks stays false.
    hasBooks = compare && rows.Get(booksList, pos, b);
    ListedCells(r, cells);
    if (!hasBooks) return;
    ListedCells(b, books);
    // A copy of the row in which the listed fields are replaced by the books' values, so the
    // comparison finds only differences elsewhere. If just the document number differs, column 2
    // turns red and column 6 does not; if just an amount differs, it is the other way round.
    auto a = WithDatesOf(r, b);
    a.number = b.number;
    a.countryApart = b.countryApart;
    a.document = b.document;
    a.docType = b.docType;
    otherDiffers = !(a == b);
    // An empty cell has no text to show in red, so a type that is missing here but present in the
    // books is drawn as underscores. The missing sale date is treated likewise below.
    if (cells[5] != books[5] && r.docType == 0) cells[5] = QStringLiteral("___");
  };
  if (sales_) {
    SprzedazRow r, b;
    compareRows(r, b, V7ShownSales(doc_), V7RowStore::kBooksSales);
    if (hasBooks && cells[4] != books[4] && r.saleDate == 0) cells[4] = QStringLiteral("____ __ __");
  } else {
    ZakupRow r, b;
    compareRows(r, b, V7ShownPurchases(doc_), V7RowStore::kBooksPurchases);
  }
  // Ordinals count from 1 and are the same on both sides, so column 0 turns red only when the
  // books have no row at this place.
  cells[0] = QString::number(pos + 1);
  books[0] = cells[0];
  if (role == Qt::DisplayRole) return col < 6 ? cells[col] : QString();
  if (role == Qt::TextAlignmentRole && col == 0)
    return QVariant(Qt::AlignRight | Qt::AlignVCenter);
  // From here on there are only colours, and a rebuilt document has none.
  if (!compare) return {};
  // A row past the end of the books' list is red in all six text columns, and by the test below in
  // column 6 too.
  if (role == Qt::ForegroundRole && col < 6 && (!hasBooks || cells[col] != books[col]))
    return QColor(255, 0, 0);
  if (role == Qt::BackgroundRole && col == 6 && (otherDiffers || !hasBooks))
    return QColor(255, 0, 0);
  return {};
}

V7RegisterPg::V7RegisterPg(V7Sheet& sheet, bool sales)
    : BasePage(sales ? 610 : 615), sheet_(sheet), sales_(sales) {
  SetTitle(sales ? QStringLiteral("Ewidencja sprzedaży") : QStringLiteral("Ewidencja zakupów"));
}

void V7RegisterPg::CreateControls() {
  auto* box = new QVBoxLayout(this);
  list_ = new QTableView(this);
  SetCtrlId(list_, 1093);
  model_ = new V7RowsModel(sheet_.doc(), sales_);
  // The table view does not own its model, so the model is made its child and is deleted with it.
  model_->setParent(list_);
  list_->setModel(model_);
  list_->verticalHeader()->hide();
  list_->verticalHeader()->setDefaultSectionSize(list_->fontMetrics().height() + 4);
  list_->setSelectionBehavior(QAbstractItemView::SelectRows);
  list_->setSelectionMode(QAbstractItemView::SingleSelection);
  list_->horizontalHeader()->setStretchLastSection(true);
  // Widths from the headers and the longest values the columns hold (the
  // list is virtual: measuring every row would read them all).
  const QFontMetrics fm = list_->fontMetrics();
  const char* const samples[] = {"000000", "PL0000000000", "FV/0000/00/2024", "0000-00-00",
                                 "0000-00-00", "VAT_RR"};
  // Each width is the wider of the header and the sample, plus 16. The samples stand in column
  // order and must be extended if a text column is added.
  for (int c = 0; c < 6; ++c) {
    const int header = fm.horizontalAdvance(model_->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString());
    list_->setColumnWidth(c, std::max(header, fm.horizontalAdvance(QString::fromLatin1(samples[c]))) + 16);
  }
  list_->setMinimumHeight(160);
  box->addWidget(list_, 1);
  auto* totals = new QHBoxLayout;
  totals->addWidget(new QLabel(QStringLiteral("Liczba wierszy:"), this));
  count_ = PositionBox(this, 6153, {}, 0);
  totals->addWidget(count_);
  totals->addWidget(new QLabel(sales_ ? QStringLiteral("Podatek należny:")
                                      : QStringLiteral("Podatek naliczony:"),
                               this));
  total_ = PositionBox(this, 6272, {}, 2);
  totals->addWidget(total_);
  box->addLayout(totals);
  auto* details = new QGridLayout;
  int row = 0;
  details->addWidget(new QLabel(sales_ ? QStringLiteral("Nazwa nabywcy") : QStringLiteral("Nazwa sprzedawcy"), this), row, 0);
  name_ = Text(this, 1261);
  details->addWidget(name_, row++, 1, 1, 7);
  // Variant (3): the row's KSeF number or marker.
  ksefLabel_ = new QLabel(QStringLiteral("Nr KSeF / oznaczenie"), this);
  details->addWidget(ksefLabel_, row, 0);
  ksef_ = Text(this, 8538);
  details->addWidget(ksef_, row++, 1, 1, 7);
  details->addWidget(new QLabel(QStringLiteral("Procedury"), this), row, 0);
  procedures_ = Text(this, sales_ ? 5016 : 5017);
  details->addWidget(procedures_, row, 1, 1, 3);
  // gtu_ and correctionText_ are created for sales only, so other methods may touch them only when
  // sales_ is set.
  if (sales_) {
    details->addWidget(new QLabel(QStringLiteral("GTU"), this), row, 4);
    gtu_ = Text(this, 5013);
    details->addWidget(gtu_, row, 5, 1, 3);
  }
  ++row;
  // The id tables below need one entry for each position in this range: 27 for 10 to 36, 8 for 40
  // to 47. Sales position 31 takes entry 21, which is 4275, the same id the declaration page gives
  // that position.
  const int first = sales_ ? 10 : 40;
  const int last = sales_ ? 36 : 47;
  static const int kSalesIds[] = {4251, 4252, 4253, 4254, 4255, 4256, 4257, 4258, 4259,
                                  4260, 4261, 4262, 4263, 4264, 4265, 4266, 4267, 4268,
                                  4269, 4270, 4271, 4275, 4276, 4279, 4341, 4280, 4342};
  static const int kPurchaseIds[] = {4287, 4288, 4289, 4290, 4291, 4292, 4339, 4340};
  int col = 0;
  for (int k = first; k <= last; ++k) {
    auto* d = PositionBox(this, sales_ ? kSalesIds[k - 10] : kPurchaseIds[k - 40],
                      QStringLiteral("%1.").arg(k), 2);
    amounts_[k] = d;
    details->addWidget(d, row, col);
    // Eight boxes to a line. The 27 sales boxes leave a line with three, which the test after the
    // loop closes; the 8 purchase boxes fill theirs exactly and need nothing more.
    if (++col == 8) {
      col = 0;
      ++row;
    }
  }
  if (col) ++row;
  details->addWidget(new QLabel(sales_ ? QStringLiteral("Brutto VAT marża:") : QStringLiteral("Kwota VAT marża:"), this), row, 0, 1, 2);
  margin_ = PositionBox(this, 4877, {}, 2);
  details->addWidget(margin_, row, 2);
  if (sales_) {
    correctionText_ = Text(this, 6151);
    details->addWidget(correctionText_, row, 3, 2, 5);
  }
  box->addLayout(details);
  // Must come after setModel, which gives the view a new selection model. An invalid index, when
  // no row is current, is passed on as -1 and empties the details.
  QObject::connect(list_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
                   [this](const QModelIndex& current) { ShowDetails(current.isValid() ? current.row() : -1); });
}

bool V7RegisterPg::OnInitDialog() {
  Refill();
  return true;
}

// Reloads the list and the totals after the document's rows have changed. The selection goes back
// to the first row.
void V7RegisterPg::Refill() {
  model_->Reset();
  const V7Document& doc = sheet_.doc();
  ksefLabel_->setVisible(V7HasKsefReference(doc.variant));
  ksef_->setVisible(V7HasKsefReference(doc.variant));
  const V7RowStore& rows = doc.rows();
  const auto shown = sales_ ? V7ShownSales(doc) : V7ShownPurchases(doc);
  const auto books = sales_ ? V7RowStore::kBooksSales : V7RowStore::kBooksPurchases;
  count_->SetDouble(static_cast<double>(rows.Count(shown)));
  total_->SetAmount(rows.ControlSum(shown));
  // Only this register's own stale flag counts, so outdated purchases do not put marks on the
  // sales page.
  const bool stale = !doc.rebuilt && (sales_ ? doc.staleSales : doc.stalePurchases);
  SetMarked(count_, stale && rows.Count(shown) != rows.Count(books));
  SetMarked(total_, stale && rows.ControlSum(shown) != rows.ControlSum(books));
  // When the first row becomes current, the selection signal calls ShowDetails. An empty list
  // sends no such signal, so the details are cleared directly.
  if (model_->rowCount() > 0)
    list_->selectRow(0);
  else
    ShowDetails(-1);
}

// Shows the row with the given zero-based number, or empty details for -1. Controls are rewritten
// and marks recomputed each time, so nothing of the previously selected row remains.
void V7RegisterPg::ShowDetails(int row) {
  const V7Document& doc = sheet_.doc();
  const V7RowStore& rows = doc.rows();
  const bool stale = !doc.rebuilt && (sales_ ? doc.staleSales : doc.stalePurchases);
  // What both registers show: the row, and where the sheet is stale, marks on
  // what differs from the books' row at the same place. True when there is one.
  auto show = [&](auto& r, auto& b, V7RowStore::List shown, V7RowStore::List books, auto procedures) {
    if (row >= 0) rows.Get(shown, row, r);
    const bool hasBooks = stale && row >= 0 && rows.Get(books, row, b);
    if (row < 0) {
      r.number.clear();
      r.name.clear();
      r.document.clear();
    }
    name_->setText(Q(r.name));
    ksef_->setText(Q(V7KsefText(r)));
    procedures_->setText(Q(procedures(r)));
    for (auto& [k, d] : amounts_) {
      d->SetAmount(r.K(k));
      // Amounts are marked even when the books have no row at this place, whereas the texts below
      // are marked only when there is one to compare with.
      SetMarked(d, stale && row >= 0 && (!hasBooks || r.K(k) != b.K(k)));
    }
    if (r.margin)
      margin_->SetAmount(r.marginAmount);
    else
      margin_->setText({});
    SetMarked(name_, hasBooks && r.name != b.name);
    SetMarked(ksef_, hasBooks && (r.ksefNumber != b.ksefNumber || r.ksefMark != b.ksefMark));
    SetMarked(procedures_, hasBooks && r.marks != b.marks);
    // The margin amounts are compared only when the row has its margin flag set, so a differing
    // amount behind a cleared flag is not marked.
    SetMarked(margin_, hasBooks && (r.margin != b.margin || (r.margin && r.marginAmount != b.marginAmount)));
    return hasBooks;
  };
  if (sales_) {
    SprzedazRow r, b;
    const bool hasBooks = show(r, b, V7ShownSales(doc), V7RowStore::kBooksSales, V7SalesProcedures);
    gtu_->setText(Q(V7GtuNumbers(r)));
    correctionText_->setText(Q(V7CorrectionText(r)));
    SetMarked(gtu_, hasBooks && r.gtu != b.gtu);
    // The correction date matters for kinds 1 and 2 only. Two rows of kind 1 with different dates
    // are marked, two of kind 0 are not.
    SetMarked(correctionText_, hasBooks && (r.correctionKind != b.correctionKind ||
                                            ((r.correctionKind == 1 || r.correctionKind == 2) &&
                                             r.correctionDate != b.correctionDate)));
  } else {
    ZakupRow r, b;
    show(r, b, V7ShownPurchases(doc), V7RowStore::kBooksPurchases, V7PurchaseProcedures);
  }
}

// --- the sheet -------------------------------------------------------------

V7Sheet::V7Sheet(V7Document& doc, bool allowSending, QWidget* parent)
    : BaseSheet(Q(V7SheetTitle(doc.isNew, V7FormName(doc), FormatMonthYear(doc.year(), doc.month()))),
                kBarPrint | kBarUpdate | kBarHelp | (allowSending ? kBarEdek : 0u), parent),
      doc_(doc) {}

// Not called by the constructor: the entry points call it before DoModal. A document without a
// declaration gets no declaration page, which is why other methods test decl_ before using it.
void V7Sheet::AddPages() {
  if (doc_.HasDeclaration()) {
    decl_ = new V7DeklPg(*this, doc_.variant == 0 ? 629 : 630);
    AddPage(decl_);
  }
  sales_ = new V7RegisterPg(*this, true);
  AddPage(sales_);
  purchases_ = new V7RegisterPg(*this, false);
  AddPage(purchases_);
  header_ = new V7HdrPg(*this);
  AddPage(header_);
}

bool V7Sheet::OnInitDialog() {
  BaseSheet::OnInitDialog();
  // A new document counts as modified from the start, so closing it without any edit still asks
  // for confirmation.
  SetSheetModified(doc_.isNew);
  if (!doc_.staleText.empty()) {
    // The zero delay puts the message off until the event loop runs, after this method has
    // returned. The exchange empties the text, so the message appears once.
    QTimer::singleShot(0, this, [this] {
      const std::string text = std::exchange(doc_.staleText, {});
      MsgBox(text, MB_OK | MB_ICONWARNING);
    });
  }
  return true;
}

void V7Sheet::UserChanged() {
  SetSheetModified(true);
  // A new document is never turned into a correction, and one that already is a correction needs
  // nothing more. Only the first edit of a stored document goes further.
  if (doc_.isNew || doc_.correction) return;
  doc_.correction = true;
  if (header_) header_->TickCorrection();
  if (decl_) decl_->EnableJustification(true);
}

void V7Sheet::ExtraRowsChanged(bool sales) {
  // A new document has no stored rows that could have gone out of date, so its stale flags are
  // left alone.
  if (!doc_.isNew) {
    if (sales)
      doc_.UpdateStaleSales();
    else
      doc_.UpdateStalePurchases();
  }
  if (doc_.rebuilt) (sales ? sales_ : purchases_)->Refill();
}

// Stops at the first failure, shows its page and puts the focus where the error can be corrected.
// The taxpayer is checked for each document, the declaration only where there is one.
bool V7Sheet::Validate() {
  V7Check check = CheckV7Taxpayer(V7TaxpayerDataOf(doc_.fileTaxpayer, doc_.taxOfficeCode));
  if (!check.ok()) {
    MsgBox(check.message);
    SetActivePage(header_);
    header_->FocusOffice();
    return false;
  }
  if (!doc_.HasDeclaration()) return true;
  check = CheckV7Declaration(V7PositionsOf(doc_), doc_.declaration.refundTerm, doc_.declaration.p61);
  if (check.ok()) return true;
  MsgBox(check.message);
  SetActivePage(decl_);
  // The check reports the id of a control, which is looked up on the page just brought to the
  // front.
  decl_->FocusControl(check.focus);
  return false;
}

// Each accepted warning is remembered, so a second attempt to send does not repeat it. If the
// first is accepted and the second refused, the next attempt asks only the second.
bool V7Sheet::ConfirmWarnings() {
  if (!editionConfirmed_) {
    const std::string text =
        V7EditionWarning(V7FormName(doc_), doc_.year(), doc_.month(), doc_.quarterly());
    if (!text.empty() && MsgBox(text, MB_OKCANCEL | MB_ICONWARNING) != IDOK) return false;
    editionConfirmed_ = true;
  }
  if (!personConfirmed_) {
    const std::string text = V7PersonWarning(doc_.fileTaxpayer.natural, doc_.bookWithoutOwner);
    if (!text.empty() && MsgBox(text, MB_OKCANCEL | MB_ICONWARNING) != IDOK) {
      SetActivePage(header_);
      return false;
    }
    personConfirmed_ = true;
  }
  return true;
}

// Prints what the active page shows. Only the declaration has to pass Validate first, after its
// page has taken in the pending input; the registers are printed as they are.
void V7Sheet::Print() {
  BasePage* page = GetActivePage();
  if (page == header_) {
    MsgBox("Miejsce i cel składania oraz dane podatnika można wydrukować tylko drukując deklarację",
           MB_OK | MB_ICONINFORMATION);
  } else if (page == sales_) {
    PrintV7SalesRegister(doc_);
  } else if (page == purchases_) {
    PrintV7PurchaseRegister(doc_);
  } else if (page == decl_) {
    if (!decl_->UpdateData(true) || !Validate()) return;
    PrintV7DeclarationForm(doc_, doc_.taxOfficeName);
  }
}

// The tests run from those that rule sending out to those that ask the user, so nobody is asked to
// confirm a document that cannot be sent anyway.
void V7Sheet::Send() {
  if (ReadOnly()) {
    MsgBox(doc_.readOnlyReason);
    return;
  }
  // Out-of-date registers block sending until Update has been run. An out-of-date taxpayer or
  // declaration alone does not stop it here.
  if (!doc_.isNew && !doc_.rebuilt && (doc_.staleSales || doc_.stalePurchases)) {
    MsgBox(V7NotUpdatedText(doc_.staleSales, doc_.stalePurchases));
    return;
  }
  // Lets the active page finish its input before the document is checked; a page that refuses to
  // be left stops the sending.
  if (BasePage* page = GetActivePage(); page && !page->OnKillActive()) return;
  if (!Validate() || !ConfirmWarnings()) return;
  if (GetProgramSettings().instructions &&
      MsgBoxCaption(
          "W przypadku niewpłacenia w obowiązującym terminie podatku podlegającego wpłacie do "
          "urzędu skarbowego lub wpłacenia go w niepełnej wysokości niniejsza deklaracja stanowi "
          "podstawę do wystawienia tytułu wykonawczego zgodnie z przepisami o postępowaniu "
          "egzekucyjnym w administracji.\n\nZa podanie nieprawdy lub zatajenie prawdy i przez to "
          "narażenie podatku na uszczuplenie grozi odpowiedzialność przewidziana w przepisach "
          "Kodeksu karnego skarbowego.",
          "Pouczenia", MB_OKCANCEL | MB_ICONINFORMATION) != IDOK)
    return;
  // Only a successful sending clears the modified mark; after a failure, closing the sheet still
  // asks.
  if (SendV7(doc_, NameLine())) SetSheetModified(false);
}

void V7Sheet::Update() {
  // The early exits apply only when the carry in position 39 equals the verified one or there is
  // no declaration. With 500 entered and 700 verified the update goes on even if the document is
  // already rebuilt.
  if (doc_.declaration.P(39) == doc_.verifiedCarry || !doc_.HasDeclaration()) {
    if (doc_.rebuilt) {
      MsgBox(doc_.isNew ? "Nowo tworzony JPK_V7 jest zawsze aktualny" : "Dane są już zaktualizowane",
             MB_OK | MB_ICONINFORMATION);
      return;
    }
    if (!doc_.staleTaxpayer && !doc_.staleDeclaration && !doc_.staleSales && !doc_.stalePurchases) {
      MsgBox("JPK_V7 jest aktualny - nie ma czego aktualizować", MB_OK | MB_ICONINFORMATION);
      return;
    }
  }
  // Set here directly and before the pages are redrawn, because ShowAll on both pages reads it.
  doc_.correction = !doc_.isNew;
  doc_.TakeBooksTaxpayer();
  header_->ShowAll();
  header_->SetModified(true);
  if (decl_) {
    doc_.TakeBooksSums();
    // Follows TakeBooksSums, so that the derived positions are worked out from the new sums, and
    // precedes ShowAll, which displays them.
    RecomputeV7(doc_, false);
    decl_->ShowAll();
    decl_->EnableJustification(true);
    decl_->SetModified(true);
  }
  // Must be set before the registers are refilled: Refill reads it to decide whether to mark
  // differences from the books.
  doc_.rebuilt = true;
  sales_->Refill();
  purchases_->Refill();
  sales_->SetModified(true);
  purchases_->SetModified(true);
  SetSheetModified(true);
}

void V7Sheet::OnCommand(int id) {
  switch (id) {
    case IDOK:
      return;  // Enter does not close the sheet
    case IDCANCEL:
      // Asks only when there is something to lose, with a different text for a new document. The
      // second button, Cancel, is the default, so pressing Enter keeps the sheet open.
      if (IsModified() &&
          MsgBox(LoadStringId(doc_.isNew ? 65374 : 61219),
                 MB_OKCANCEL | MB_ICONWARNING | MB_DEFBUTTON2) != IDOK)
        return;
      EndDialog(IDCANCEL);
      return;
    case ID_CMD_PRINT:
      Print();
      return;
    case ID_CMD_EDEK:
      Send();
      return;
    case ID_CMD_UPDATE:
      Update();
      return;
  }
  BaseSheet::OnCommand(id);
}

// --- entry points ----------------------------------------------------------

void OpenJpkV7Sheet(std::int32_t firmId, int year, int month) {
  // Year 0 means that no period was given: the month dialog starts from the work month, and
  // cancelling it ends the call.
  if (year == 0) {
    short y = 0;
    std::uint8_t m = 0;
    GetWorkMonth(&y, &m);
    if (!AskMonth(&y, &m, false, false)) return;
    year = y;
    month = m;
  }
  bool quarterly = false;
  if (!CheckNewV7Period(firmId, year, month, quarterly)) return;
  V7Document doc(firmId, year, month, quarterly);
  if (!PrepareNewV7(doc)) return;
  // The document is declared before the sheet that works on it, so it is destroyed after it.
  // DoModal returns only when the sheet is closed.
  V7Sheet sheet(doc, true, GetMainWindow());
  sheet.AddPages();
  sheet.DoModal();
}

void OpenStoredJpkV7(std::int32_t firmId, std::int32_t rowId, const std::string& symbol,
                     PackedDate periodEnd, const std::string& reference, bool withSending) {
  // Any symbol other than JPK_V7M is taken as quarterly. Year and month come from the end of the
  // period, so a quarter is represented by its last month.
  V7Document doc(firmId, PackedYear(periodEnd), PackedMonth(periodEnd), symbol != "JPK_V7M");
  doc.referenceNumber = reference;
  // Loading and preparing can each fail, and then no sheet is opened.
  if (!LoadStoredV7(doc, rowId, periodEnd)) return;
  if (!PrepareStoredV7(doc)) return;
  // Without withSending the sheet is built without its kBarEdek button, so the document can be
  // viewed, updated and printed.
  V7Sheet sheet(doc, withSending, GetMainWindow());
  sheet.AddPages();
  sheet.DoModal();
}
