/*
 * Shows the annual PIT-40 as a modal dialog, for a new form of a year or for one read back from
 * the register. The two functions at the end load the data and the year's sums, and the form works
 * on its copies d_ and sums_. A typed amount goes straight to d_, then ComputePit40 works out the
 * results anew and the displays and marks follow. Boxes, texts and office data wait for
 * DoDataExchange(true), which the XML and the printout run before they read d_. While
 * notifications_ is false, amount changes made by the program are ignored.
 */
#include "employertax/ui/pit40dlg.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <utility>
#include <vector>

#include "base/app/apphelpers.h"
#include "base/msgbox/msgbox.h"
#include "base/text/datetext.h"
#include "base/text/identifiers.h"
#include "base/text/numbers.h"
#include "baseui/ui/controls/numeditfamily.h"
#include "baseui/ui/controls/numstatic.h"
#include "baseui/ui/controls/staticctrls.h"
#include "baseui/ui/dialogs/cmdbar.h"
#include "baseui/ui/dialogs/commands.h"
#include "baseui/ui/dialogs/ctrlid.h"
#include "baseui/ui/display/scheme.h"
#include "edeclarations/kit/edekkit.h"
#include "employertax/pit40/pit40load.h"
#include "employertax/pit40/pit40xml.h"
#include "employertax/ui/formcommands.h"
#include "employertax/ui/signeredits.h"
#include "shell/app/appstate.h"
#include "vatdeclarations/common/taxpayer.h"

namespace {

namespace p = pit40;

// Used with the form's own variant when the dialog is constructed, and with the variant of the
// year once an XML has been built.
EdekEdition Pit40KitEdition(int variant) {
  const Pit40Variant& v = Pit40VariantAt(variant);
  return {"PIT-40", v.name, v.systemCode, v.schemaVersion, v.variant, v.nameSpace, v.printFile};
}

// A firm is shown by full name and REGON, a person by surname, first name and birth date. Variants
// 0 and 1 add the person's PESEL; later ones leave it out.
std::string PayerLine(const Pit40Data& d) {
  if (!d.payer.natural) return d.payer.fullName + ", " + d.payerRegon;
  std::string line = d.payer.surname + " " + d.payer.firstName + ", " + FormatPackedDate(d.payer.birth);
  if (d.variant <= 1) line += ", " + d.payer.pesel;
  return line;
}

}  // namespace

// The variant is read from data because the base is constructed before d_. With edekCommands false
// both the kBarEdek bit and its menu are left out, while help, print and update stay.
PIT40Form::PIT40Form(const Pit40Data& data, const Pit11PeriodSums& sums, bool edekCommands, QWidget* parent)
    : EmployeeFormDlg(static_cast<unsigned>(Pit40VariantAt(data.variant).templateId),
                      kBarHelp | kBarPrint | kBarUpdate | (edekCommands ? kBarEdek : 0u),
                      Pit40KitEdition(data.variant), parent),
      d_(data),
      sums_(sums) {
  // Authorisation data only for a payer who is a person, from the edition of 2014.
  if (edekCommands) UseEdekMenu(d_.payer.natural && d_.variant >= 4);
  UsePrintMenu();
  // These m_ members are the working values while the form is open. DoDataExchange(true) writes
  // the first four back to d_; the reference number is not written back and serves the printout.
  m_officeCode = d_.officeCode;
  m_officeName = d_.officeName;
  m_correction = d_.correction;
  m_justification = d_.justification;
  m_refNo = d_.refNo;
  m_fromRegister = !d_.newForm;
  setWindowTitle(QString::fromStdString(std::string(d_.newForm ? "Nowo tworzony " : "") +
                                        Pit40VariantAt(d_.variant).name + " za rok " + std::to_string(d_.year)));
}

PIT40Form::~PIT40Form() = default;

// The upper part comes from the row table, the lower part from a table of cells. The lambdas share
// line by reference, so the order of calls is the layout, and what they put in the maps is what
// the exchange and the recalculation work on.
void PIT40Form::CreateControls() {
  QGridLayout* grid = BeginPage();
  QWidget* page = Page();
  int line = 0;
  const int v = d_.variant;
  const auto addText = [&](int id, const QString& caption, const std::string& value) {
    AddTextLine(line, id, caption, QString::fromStdString(value), 4);
  };
  addText(5887, QStringLiteral("Płatnik"), PayerLine(d_));
  const Pit11Taxpayer& t = d_.taxpayer;
  if (v == 5) {
    // Variant 5 shows one identifier line. Its caption is NIP when byNip is set, and also for a
    // non-resident who has neither number; in that second case the value shown is the empty PESEL.
    const bool nipLabel = t.byNip || (t.nip.empty() && t.pesel.empty() && !t.IsResident());
    addText(5899, nipLabel ? QStringLiteral("NIP") : QStringLiteral("PESEL"), t.byNip ? t.nip : t.pesel);
    if (!t.IsResident()) {
      addText(5914, QStringLiteral("Rezydent"), "nie");
      addText(5915, QStringLiteral("Numer zagraniczny"), t.foreignId);
      // A kind of identifier that ForeignIdKindText does not know gives an empty value and not an
      // error.
      addText(5916, QStringLiteral("Rodzaj numeru"), ForeignIdKindText(t.foreignIdKind, true).value_or(""));
      addText(5917, QStringLiteral("Kraj wydania"), t.foreignIdCountry);
    }
  } else {
    // Variants 0 and 1 show both numbers. From variant 2 the one not chosen by byNip reads
    // "niepotrzebny".
    addText(5899, QStringLiteral("NIP"), v < 2 || t.byNip ? t.nip : std::string("niepotrzebny"));
    addText(5903, QStringLiteral("PESEL"), v >= 2 && t.byNip ? std::string("niepotrzebny") : t.pesel);
  }
  addText(5900, QStringLiteral("Podatnik"),
          t.surname + " " + t.firstName + (t.birth ? ", " + FormatDateDMY(t.birth) : std::string()));
  // The typed amounts behind a deduction have no position of their own.
  const auto position = [v](int ctrl) {
    const int n = Pit40Position(v, ctrl);
    return n ? QString::number(n) + '.' : QString();
  };
  // An entry in edits_ brings the field into loading, saving and marking alike. The handler
  // captures ctrl by value because it runs long after this function has returned.
  const auto addEdit = [&](int ctrl, CNumEdit* edit, int column) {
    edit->SetLabel(position(ctrl));
    SetCtrlId(edit, ctrl);
    edits_[ctrl] = edit;
    WatchChanges(edit);
    connect(edit, &CNumEdit::changed, this, [this, ctrl] { OnAmountEdited(ctrl); });
    grid->addWidget(edit, line, column);
  };
  const auto addDisplay = [&](int ctrl, int column) {
    // The tax base, the tax due, the total advance and the ids from kToPay up are shown without
    // decimals, the rest with two. The comparison relies on the numeric order of the ids: a new
    // display numbered above kToPay would lose its decimals too.
    auto* display = new CNumStatic(true, p::kTaxBase == ctrl || p::kTaxDue == ctrl || ctrl >= p::kToPay ||
                                             ctrl == p::kTotalAdvance ? 0 : 2,
                                   false, page);
    display->SetLabel(position(ctrl));
    SetCtrlId(display, ctrl);
    displays_[ctrl] = display;
    grid->addWidget(display, line, column);
  };
  const auto addBox = [&](int ctrl, const QString& caption, int column, int span) {
    auto* box = new QCheckBox(caption, page);
    SetCtrlId(box, ctrl);
    boxes_[ctrl] = box;
    WatchChanges(box);
    grid->addWidget(box, line, column, 1, span);
    return box;
  };
  // The NIP-3 box is created in each variant and just hidden after variant 1, because
  // DoDataExchange reads boxes_[kNip3] without a test and a missing box would be a null pointer.
  addBox(p::kNip3, QStringLiteral("&NIP-3"), 1, 1)->setVisible(v <= 1);
  addBox(p::kPitR, QStringLiteral("PIT-&R"), 2, 1);
  ++line;
  grid->addWidget(new Label(QStringLiteral("Koszty (") + position(p::kCostKind) + ')', true, page), line, 0);
  for (const auto& [ctrl, caption, column, span] :
       {std::tuple{p::kSeveral, "&Więcej niż jeden zakład pracy", 1, 2}, std::tuple{p::kRaised, "&Podwyższone", 3, 1},
        std::tuple{p::kActual, "&Faktyczne, udokumentowane", 4, 1}}) {
    QCheckBox* box = addBox(ctrl, QString::fromUtf8(caption), column, span);
    // The signal is clicked and not toggled: Qt does not emit clicked for setChecked, so the
    // unticking done in OnCostChoice does not call it again. The copy c is needed because C++17
    // lambdas cannot capture a structured binding.
    connect(box, &QCheckBox::clicked, this, [this, c = ctrl] { OnCostChoice(c); });
  }
  ++line;
  int column = 1;
  for (const char* head : {"Przychód", "Koszty", "Dochód", "Zaliczka"})
    grid->addWidget(new Label(QString::fromUtf8(head), true, page), line, column++);
  ++line;
  const auto& rows = Pit40Rows();
  for (std::size_t r = 0; r < rows.size(); ++r) {
    const Pit40RowCtrls& row = rows[r];
    // From variant 3 the author row takes two lines: the row's label with the zero-cost revenue,
    // then a second caption with the usual fields of the row. Earlier variants have the single
    // line.
    if (r == kPit40AuthorRow && v >= 3) {
      grid->addWidget(new Label(QString::fromUtf8(row.label), true, page), line, 0);
      addEdit(p::kAuthorZeroCost, new CLongNumEdit(page), 1);
      ++line;
      auto* label = new Label(QStringLiteral("  wg art.22 ust.9 pkt 1-3"), true, page);
      SetCtrlId(label, 5325);
      grid->addWidget(label, line, 0);
    } else {
      grid->addWidget(new Label(QString::fromUtf8(row.label), true, page), line, 0);
    }
    // Each row has a revenue edit; an id of 0 for costs, income or advance leaves that column
    // empty. Income is a display because it is computed.
    addEdit(row.revenue, new CLongNumEdit(page), 1);
    if (row.costs) addEdit(row.costs, new CNumEdit7d2(page), 2);
    if (row.income) addDisplay(row.income, 3);
    if (row.advance) addEdit(row.advance, new CNumEdit7d2(page), 4);
    ++line;
  }
  // The text spans two columns, so the loop over the cells below must step by two after it.
  const auto addLimitedText = [&](int ctrl, int column) {
    auto* text = new QLineEdit(page);
    text->setMaxLength(30);
    SetCtrlId(text, ctrl);
    texts_[ctrl] = text;
    WatchChanges(text);
    grid->addWidget(text, line, column, 1, 2);
  };
  // The rows from the totals on: a caption, then from column 1 computed
  // amounts (D), typed ones (E) and texts of two columns (T).
  struct Cell {
    char kind;
    int ctrl;
  };
  // Where a row pairs a typed amount with a computed one, such as kUndueTyped with kUndue, the two
  // have separate ids: the typed figure is kept in d_ and the computed one just shown.
  const std::pair<const char*, std::vector<Cell>> lower[] = {
      {"Razem",
       {{'D', p::kTotalRevenue}, {'D', p::kTotalCosts}, {'D', p::kTotalIncome}, {'D', p::kTotalAdvance}}},
      {"Składki na ubezpieczenia społeczne: zapłacone, odliczone, za granicą",
       {{'E', p::kSocialPaid}, {'D', p::kSocial}, {'E', p::kSocialAbroad}}},
      {"Zwrot nienależnie pobranych świadczeń", {{'E', p::kUndueTyped}, {'D', p::kUndue}}},
      {"Inne odliczenia od dochodu",
       {{'T', p::kOtherIncomeText}, {'E', p::kOtherIncomeTyped}, {'D', p::kOtherIncome}}},
      {"Podstawa obliczenia podatku, podatek wg skali", {{'D', p::kTaxBase}, {'D', p::kScaleTax}}},
      {"Doliczenie do podatku, podatek", {{'E', p::kAddition}, {'D', p::kTax}}},
      {"Składki na ubezpieczenie zdrowotne: zapłacone, za granicą, odliczone",
       {{'E', p::kHealthPaid}, {'E', p::kHealthAbroad}, {'D', p::kHealth}}},
      {"Inne odliczenia od podatku", {{'T', p::kOtherTaxText}, {'E', p::kOtherTaxTyped}, {'D', p::kOtherTax}}},
      {"Podatek należny, do zapłaty, nadpłata", {{'D', p::kTaxDue}, {'D', p::kToPay}, {'D', p::kOverpayment}}},
  };
  for (const auto& [caption, cells] : lower) {
    grid->addWidget(new Label(QString::fromUtf8(caption), true, page), line, 0);
    int column = 1;
    // Cells are placed from column 1 on. For the other income deductions the text takes columns 1
    // and 2, the edit 3 and the display 4, which fills the grid's five columns; a further cell
    // there would widen the grid.
    for (const Cell& c : cells) {
      if (c.kind == 'T') {
        addLimitedText(c.ctrl, column);
        column += 2;
      } else {
        if (c.kind == 'E')
          addEdit(c.ctrl, new CNumEdit7d2(page), column);
        else
          addDisplay(c.ctrl, column);
        ++column;
      }
    }
    ++line;
  }
  // The signer ids are passed explicitly so that the edits land in texts_ under the same keys
  // DoDataExchange uses.
  AddSignerEdits(grid, line, page, texts_, [this](QWidget* w) { WatchChanges(w); }, p::kSignerFirst,
                 p::kSignerSurname);
  auto* statement = new QLabel(QString::fromUtf8(Pit40StatementText(v)), page);
  statement->setWordWrap(true);
  SetCtrlId(statement, 4321);
  grid->addWidget(statement, line++, 0, 1, 5);
  EndPage();
}

bool PIT40Form::OnInitDialog() {
  if (!EdekDlg::OnInitDialog()) return false;
  DoDataExchange(false);
  m_modified = d_.newForm;
  // at() throws if the results have no kTaxDue, so ComputePit40 must give it for each variant, new
  // forms included.
  const CAmount due = ComputePit40(d_).at(p::kTaxDue);
  // A stored form from variant 1 on is checked against the tax due it was read with. The message
  // is just a notice: the dialog opens anyway and shows the newly computed figure.
  if (!d_.newForm && d_.variant >= 1 && due != d_.storedTaxDue)
    MsgBox("Obliczony podatek należny różni się od odczytanego, który wynosi " +
           d_.storedTaxDue.FormatEx(true, 2, true, false, true));
  return true;
}

// Copies between the controls and d_ without checking values, and returns true both ways. After
// loading, the displays and marks come last because they are worked out from d_ and have to match
// the edits just filled.
bool PIT40Form::DoDataExchange(bool save) {
  notifications_ = false;
  const auto text = [this](int id) { return TextOf(id); };
  if (save) {
    d_.nip3 = boxes_[p::kNip3]->isChecked();
    d_.pitR = boxes_[p::kPitR]->isChecked();
    d_.severalWorkplaces = boxes_[p::kSeveral]->isChecked();
    d_.raisedCosts = boxes_[p::kRaised]->isChecked();
    d_.actualCosts = boxes_[p::kActual]->isChecked();
    for (const auto& [ctrl, edit] : edits_) d_.SetAmount(ctrl, edit->GetAmount());
    d_.otherIncomeText = text(p::kOtherIncomeText);
    d_.otherTaxText = text(p::kOtherTaxText);
    d_.fillerFirstName = text(p::kSignerFirst);
    d_.fillerSurname = text(p::kSignerSurname);
    d_.officeCode = m_officeCode;
    d_.officeName = m_officeName;
    d_.correction = m_correction;
    d_.justification = m_justification;
  } else {
    boxes_[p::kNip3]->setChecked(d_.nip3);
    boxes_[p::kPitR]->setChecked(d_.pitR);
    boxes_[p::kSeveral]->setChecked(d_.severalWorkplaces);
    boxes_[p::kRaised]->setChecked(d_.raisedCosts);
    boxes_[p::kActual]->setChecked(d_.actualCosts);
    for (const auto& [ctrl, edit] : edits_) edit->SetAmount(d_.Amount(ctrl));
    texts_[p::kOtherIncomeText]->setText(QString::fromStdString(d_.otherIncomeText));
    texts_[p::kOtherTaxText]->setText(QString::fromStdString(d_.otherTaxText));
    texts_[p::kSignerFirst]->setText(QString::fromStdString(d_.fillerFirstName));
    texts_[p::kSignerSurname]->setText(QString::fromStdString(d_.fillerSurname));
  }
  notifications_ = true;
  if (!save) {
    ShowComputed();
    ShowMarks();
  }
  return true;
}

// ComputePit40 may return results for which this form has no display; the count() test skips them,
// where operator[] would insert a null pointer.
void PIT40Form::ShowComputed() {
  for (const auto& [ctrl, value] : ComputePit40(d_))
    if (displays_.count(ctrl)) displays_[ctrl]->SetAmount(value);
}

void PIT40Form::ShowMarks() {
  EnableCommand(kCmdUpdate, MarkDiffering(edits_, [this](int ctrl) { return Pit40Differs(d_, sums_, ctrl); }));
}

// The amount goes to d_ first because both the results and the marks are computed from it. The
// edits themselves are not rewritten here, so the one being typed in is left alone.
void PIT40Form::OnAmountEdited(int ctrl) {
  if (!notifications_) return;
  d_.SetAmount(ctrl, edits_[ctrl]->GetAmount());
  ShowComputed();
  ShowMarks();
}

// Actual costs exclude the other kinds.
void PIT40Form::OnCostChoice(int ctrl) {
  // Unticking a box changes nothing else, so no kind at all may be chosen.
  if (!boxes_[ctrl]->isChecked()) return;
  // The first two kinds may stand together. With both ticked, a click on kActual clears them; a
  // later click on kRaised clears kActual and leaves kSeveral off. d_ takes the outcome at the
  // next DoDataExchange(true).
  if (ctrl == p::kActual) {
    boxes_[p::kSeveral]->setChecked(false);
    boxes_[p::kRaised]->setChecked(false);
  } else {
    boxes_[p::kActual]->setChecked(false);
  }
}

void PIT40Form::OnCommand(int id) {
  if (id == ID_CMD_UPDATE) {
    TakePit40BooksFigures(d_, sums_);
    DoDataExchange(false);
    m_modified = true;
    return;
  }
  // A false result ends the command here, before the base dialog sees it.
  if (!PrepareKitCommand(id, d_.pitR)) return;
  EdekDlg::OnCommand(id);
}

// The period is the whole calendar year: for 2014, from 1 January to 31 December. The correction
// and office name are the working m_ values, while the filler's names come from d_ as last
// exchanged.
EdekTarget PIT40Form::GetTarget() const {
  EdekTarget t = EmployeeFormTarget(d_.taxpayer, d_.firmId, d_.employeeId, d_.payer.birth, m_correction, "PIT-40");
  t.firstDay = MakePackedDate(d_.year, 1, 1);
  t.lastDay = MakePackedDate(d_.year, 12, 31);
  t.formsProgramName = Pit40VariantAt(d_.variant).formsProgramName;
  t.filler.US = m_officeName;
  t.filler.kraj1 = d_.payerCountryName;
  t.filler.kraj2 = d_.taxpayer.countryName;
  t.filler.first_name = d_.fillerFirstName;
  t.filler.last_name = d_.fillerSurname;
  return t;
}

// The exchange comes first so that the XML is built from what is on screen. On a null root
// edition_ stays unchanged; on success it is set from d_.year and not from d_.variant.
XmlElemRef PIT40Form::BuildDeclaration(bool sending) {
  DoDataExchange(true);
  XmlElemRef root = BuildFocusing<Pit11MsgBoxPrompter>(d_, sending, BuildPit40Xml);
  // The register row names the edition written.
  if (root) edition_ = Pit40KitEdition(Pit40VariantForYear(d_.year));
  return root;
}

// The typed values are taken over and validated before anything goes to out, and a failed check
// ends with false. The reference number is passed just when the program setting asks for it.
bool PIT40Form::WritePositions(CMakeSth& out) {
  DoDataExchange(true);
  if (!CheckFocusing<Pit11MsgBoxPrompter>([this](Pit11Prompter& ui) { return ValidatePit40(d_, ui); }))
    return false;
  return WritePit40Positions(d_, out, printMode_, GetProgramSettings().printRef ? m_refNo : std::string());
}

OrdZuIdentity PIT40Form::GetOrdZuIdentity() const {
  return OrdZuIdentityOfSubject(Pit40PayerSubject(d_));
}

void ShowPit40Form(std::int32_t firmId, std::int32_t employeeId, const std::string& firstName,
                   const std::string& surname, int year, QWidget* parent) {
  // The result is true for a year that cannot be handled, and the call then ends. The year is
  // checked before the register is asked and before data are loaded.
  if (CheckYearSupported(2008, year)) return;
  // The employee's id in hexadecimal is the sub key under which the register tells one employee's
  // declarations of a firm from another's.
  const EdekRegKey key(0, firmId, FormatHex(employeeId));
  const PackedDate lastDay = MakePackedDate(year, 12, 31);
  if (!key.ConfirmNewFiling("PIT-40", &lastDay, 0, true)) return;
  Pit40Data d;
  Pit11PeriodSums sums;
  if (!LoadPit40ForYear(firmId, employeeId, year, d, sums)) return;
  // The names given by the caller replace those that LoadPit40ForYear put in d, so they must be
  // set after loading and before the form copies d.
  d.taxpayer.firstName = firstName;
  d.taxpayer.surname = surname;
  PIT40Form form(d, sums, true, parent);
  form.DoModal();
}

// The ids and the reference number come from the register row, the figures from its document;
// CompleteStoredPit40 then supplies the sums to compare with. If reading or completing fails, no
// form is opened. The row's edekFlag decides whether the form has the declaration commands.
void OpenPit40FromRegister(const StoredDeclaration& row, std::int32_t employeeId) {
  Pit40Data d;
  d.firmId = row.id;
  d.employeeId = employeeId;
  d.refNo = row.ref;
  Pit11MsgBoxPrompter ui;
  if (!ReadPit40Xml(row.document, row.filler, d, ui)) return;
  Pit11PeriodSums sums;
  if (!CompleteStoredPit40(d, sums)) return;
  PIT40Form form(d, sums, row.edekFlag != 0, QApplication::activeWindow());
  form.DoModal();
}
