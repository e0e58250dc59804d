/*
 * Runs the dialog of an older PIT-11 on its own copy d_ of the data. CreateControls lays out the
 * edits, boxes and computed displays from a row table and keeps them in maps keyed by control id,
 * which the other methods walk. A typed amount reaches d_ at once; boxes, texts and office data
 * reach it in DoDataExchange(true), which the printout, the XML and the manager's OK run first.
 * While notifications_ is false, the amount handler ignores changes, so values set by the program
 * are not taken for the user's. The mode decides the command bar, the caption and what closing
 * does.
 */
#include "employertax/ui/pit11olddlg.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

#include "base/msgbox/msgbox.h"
#include "base/text/numbers.h"
#include "baseui/ui/controls/numeditfamily.h"
#include "baseui/ui/controls/numstatic.h"
#include "baseui/ui/controls/staticctrls.h"
#include "baseui/ui/dialogs/cmdbar.h"
#include "baseui/ui/dialogs/ctrlid.h"
#include "baseui/ui/display/scheme.h"
#include "edeclarations/kit/edekkit.h"
#include "employertax/pit11/pit11print.h"
#include "employertax/pit11/pit11xml.h"
#include "employertax/ui/formcommands.h"
#include "employertax/ui/signeredits.h"
#include "shell/app/appstate.h"
#include "vatdeclarations/common/taxpayer.h"

namespace {

namespace o = pit11old;

// The two filler ids must be the ones AddSignerEdits uses by default, because DoDataExchange looks
// those edits up in texts_ under them and an unknown key there would give a null pointer.
constexpr int kOldSeveral = 5811, kOldRaised = 5812, kOldFillerFirst = 5882, kOldFillerSurname = 5883;
constexpr const char* kOldFiledQuestion = "Tę deklarację już złożono, więc chyba powinna pozostać bez zmian.\nKontynuować?";

// The manager's bar gets the bits 3u in place of kBarEdek; help, print and update are common to
// the three modes.
unsigned OldBarOf(Pit11OldDlg::Mode mode) {
  unsigned bar = kBarHelp | kBarPrint | kBarUpdate;
  if (mode == Pit11OldDlg::Mode::kManager) return bar | 3u;  // OK
  return bar | kBarEdek;
}

// Edition 0 names the whole period, from and to, and ignores newForm. Later editions name just the
// year of d.from: a new form whose period starts on 1 January 2015 reads "Nowo tworzony", the
// form's name, then "za rok 2015".
std::string OldCaption(const Pit11OldData& d, bool newForm) {
  const char* name = Pit11OldEditionAt(d.edition).formName;
  if (d.edition == 0)
    return std::string(name) + " za okres od " + FormatPackedDate(d.from, true) + " do " +
           FormatPackedDate(d.to, true);
  return std::string(newForm ? "Nowo tworzony " : "") + name + " za rok " + std::to_string(PackedYear(d.from));
}

}  // namespace

EdekEdition Pit11OldKitEdition(int edition) {
  const Pit11OldEdition& e = Pit11OldEditionAt(edition);
  return {"PIT-11", e.formName, e.systemCode, e.schemaVersion, e.variant, e.nameSpace, e.printFile};
}

// The base gets its template and edition from data and not from d_, because a base class is
// constructed before the members and d_ does not exist yet.
Pit11OldDlg::Pit11OldDlg(const Pit11OldData& data, const Pit11PeriodSums& sums, Mode mode, bool filed,
                         QWidget* parent)
    : EmployeeFormDlg(static_cast<unsigned>(Pit11OldEditionAt(data.edition).templateId), OldBarOf(mode),
                      Pit11OldKitEdition(data.edition), parent),
      d_(data),
      sums_(sums),
      mode_(mode),
      filed_(filed) {
  // The flag is true just for a payer who is a natural person, from edition index 4 on. The
  // manager's mode has no kBarEdek bit, so the menu is left out with it.
  if (mode != Mode::kManager) UseEdekMenu(d_.payer.natural && d_.edition >= 4);
  UsePrintMenu();
  // While the dialog is open these m_ members are the working values; DoDataExchange(true) copies
  // them back to d_. Code that needs the present office or correction reads the m_ member, as
  // GetTarget does.
  m_officeCode = d_.officeCode;
  m_officeName = d_.officeName;
  m_correction = d_.correction;
  m_justification = d_.justification;
  m_fromRegister = mode == Mode::kFromRegister;
  setWindowTitle(QString::fromStdString(OldCaption(d_, mode == Mode::kNew)));
}

Pit11OldDlg::~Pit11OldDlg() = default;

// The helper lambdas share line and grid by reference, so the order of the calls is the layout.
// What is registered in edits_, boxes_, texts_ and displays_ here decides what the later exchange,
// recalculation and marking cover.
void Pit11OldDlg::CreateControls() {
  QGridLayout* grid = BeginPage();
  QWidget* page = Page();
  int line = 0;
  const auto addText = [&](int id, const QString& caption, const std::string& value) {
    AddTextLine(line, id, caption, QString::fromStdString(value), 5);
  };
  addText(5887, QStringLiteral("Płatnik"),
          d_.payer.natural ? d_.payer.surname + ", " + d_.payer.firstName : d_.payer.fullName);
  const Pit11Taxpayer& t = d_.taxpayer;
  // Editions 0 and 1 show both identifiers. From edition 2 byNip picks one and the other line
  // reads "niepotrzebny": with byNip set, NIP shows the number and PESEL the word.
  addText(5899, QStringLiteral("NIP"), d_.edition < 2 || t.byNip ? t.nip : std::string("niepotrzebny"));
  addText(5903, QStringLiteral("PESEL"), d_.edition >= 2 && t.byNip ? std::string("niepotrzebny") : t.pesel);
  addText(5900, QStringLiteral("Podatnik"), t.surname + " " + t.firstName);
  const auto position = [this](int ctrl) { return QString::number(Pit11OldPosition(d_.edition, ctrl)) + '.'; };
  // Registering the edit in edits_ is what brings it into loading, saving and marking. An edit the
  // edition lacks is simply absent from the map, and its amount in d_ is then not touched by those
  // loops.
  const auto addEdit = [&](int ctrl, CNumEdit* edit, int column) {
    edit->SetLabel(position(ctrl));
    SetCtrlId(edit, ctrl);
    edits_[ctrl] = edit;
    WatchChanges(edit);
    connect(edit, &CNumEdit::changed, this, [this, ctrl] { OnAmountEdited(ctrl); });
    grid->addWidget(edit, line, column);
  };
  // A box takes two columns and does not advance line, which lets the two cost boxes share one row
  // at columns 1 and 3.
  const auto addBox = [&](int ctrl, const QString& caption, int column) {
    auto* box = new QCheckBox(caption, page);
    SetCtrlId(box, ctrl);
    boxes_[ctrl] = box;
    WatchChanges(box);
    grid->addWidget(box, line, column, 1, 2);
  };
  grid->addWidget(new Label(QStringLiteral("Koszty (") + position(o::kCostKind) + ')', true, page), line, 0);
  addBox(kOldSeveral, QStringLiteral("z &wielu stosunków pracy"), 1);
  addBox(kOldRaised, QStringLiteral("p&odwyższone"), 3);
  ++line;
  const auto& rows = Pit11OldRows();
  for (std::size_t r = 0; r < rows.size(); ++r) {
    const Pit11OldRow& row = rows[r];
    grid->addWidget(new Label(QString::fromUtf8(row.label), true, page), line, 0);
    // From edition 3 on, the row with index 8 takes two lines: first its label with the zero-cost
    // revenue, then a second caption with the row's usual fields. The test goes by index, so
    // reordering the row table would move the split to another row.
    if (r == 8 && d_.edition >= 3) {
      addEdit(o::kZeroCostRevenue, new CLongNumEdit(page), 1);
      ++line;
      grid->addWidget(new Label(QStringLiteral("wg art.22 ust.9 pkt 1-3"), true, page), line, 0);
    }
    // A control id of 0 in the row table means that the row has no such figure; its column stays
    // empty and nothing is registered.
    if (row.revenue) addEdit(row.revenue, new CLongNumEdit(page), 1);
    if (row.costs) addEdit(row.costs, new CNumEdit6d2(page), 2);
    // Income is computed from the row, so it is a display and stays out of edits_: it is neither
    // saved as an amount nor compared with the sums.
    if (row.income) {
      auto* display = new CNumStatic(true, 2, false, page);
      display->SetLabel(position(row.income));
      SetCtrlId(display, row.income);
      displays_[row.income] = display;
      grid->addWidget(display, line, 3);
    }
    if (row.exempt) addEdit(row.exempt, new CNumEdit7d2(page), 4);
    if (row.advance) addEdit(row.advance, new CNumEdit7d0(page), 5);
    ++line;
  }
  const struct {
    int ctrl;
    const char* caption;
  } more[] = {{o::kSocial, "Składki społeczne"},
              {o::kSocialForeign, "w tym zagraniczne"},
              {o::kHealth, "Składki zdrowotne"},
              {o::kHealthForeign, "w tym zagraniczne"},
              {o::kHarvest, "Wynagrodzenie z tytułu umowy o pomocy przy zbiorach"},
              {o::kScholarship, "Stypendium"},
              {o::kExemptAbroad, "Przychody z zagranicy"},
              {o::kForeignAid, "&Pomoc zagraniczna"}};
  for (const auto& m : more) {
    // Position 0 means the edition has no such field. The skipped control never enters the maps,
    // which is why later code tests count() before it uses the kind texts or the total.
    if (!Pit11OldPosition(d_.edition, m.ctrl)) continue;
    grid->addWidget(new Label(QString::fromUtf8(m.caption), true, page), line, 0);
    addEdit(m.ctrl, m.ctrl == o::kExemptAbroad || m.ctrl == o::kForeignAid ? static_cast<CNumEdit*>(new CNumEdit7d2(page))
                                                                            : new CNumEdit6d2(page),
            1);
    // An edition with the harvest field also gets three lines of a free text with its revenue,
    // then their total. The increments come before each line because the harvest edit still
    // occupies the current one; the increment that ends the outer loop moves past the total.
    if (m.ctrl == o::kHarvest) {
      for (int i = 0; i < 3; ++i) {
        ++line;
        auto* text = new QLineEdit(page);
        text->setMaxLength(240);
        SetCtrlId(text, o::kKindTexts[i]);
        texts_[o::kKindTexts[i]] = text;
        WatchChanges(text);
        auto* label = new QLabel(position(o::kKindTexts[i]), page);
        SetCtrlId(label, 5928 + i);
        grid->addWidget(label, line, 0);
        grid->addWidget(text, line, 1, 1, 3);
        addEdit(o::kKindRevenues[i], new CNumEdit6d2(page), 4);
      }
      ++line;
      grid->addWidget(new Label(QStringLiteral("Razem"), true, page), line, 0);
      auto* total = new CNumStatic(true, 2, false, page);
      total->SetLabel(position(o::kFTotal));
      SetCtrlId(total, o::kFTotal);
      displays_[o::kFTotal] = total;
      grid->addWidget(total, line, 1);
    }
    ++line;
  }
  addBox(o::kPitR, position(o::kPitR) + QStringLiteral(" Dołączono PIT-&R"), 1);
  ++line;
  AddSignerEdits(grid, line, page, texts_, [this](QWidget* w) { WatchChanges(w); });
  EndPage();
}

// The modified flag is set after the controls are filled, so whatever the filling does to it is
// overridden. A new form counts as modified before anything is typed.
bool Pit11OldDlg::OnInitDialog() {
  if (!EdekDlg::OnInitDialog()) return false;
  DoDataExchange(false);
  m_modified = mode_ == Mode::kNew;
  return true;
}

// Saving copies the controls and the m_ members to d_; loading fills the controls from d_. It
// checks no values and returns true in both directions, so callers that need valid data run
// ValidatePit11Old afterwards.
bool Pit11OldDlg::DoDataExchange(bool save) {
  notifications_ = false;
  const auto text = [this](int id) { return TextOf(id); };
  if (save) {
    d_.severalEmployments = boxes_[kOldSeveral]->isChecked();
    d_.raisedCosts = boxes_[kOldRaised]->isChecked();
    d_.pitR = boxes_[o::kPitR]->isChecked();
    for (const auto& [ctrl, edit] : edits_) d_.SetAmount(ctrl, edit->GetAmount());
    for (int i = 0; i < 3; ++i) d_.kindTexts[static_cast<std::size_t>(i)] = text(o::kKindTexts[i]);
    d_.fillerFirstName = text(kOldFillerFirst);
    d_.fillerSurname = text(kOldFillerSurname);
    d_.officeCode = m_officeCode;
    d_.officeName = m_officeName;
    d_.correction = m_correction;
    d_.justification = m_justification;
  } else {
    boxes_[kOldSeveral]->setChecked(d_.severalEmployments);
    boxes_[kOldRaised]->setChecked(d_.raisedCosts);
    boxes_[o::kPitR]->setChecked(d_.pitR);
    // The kind texts exist just in editions with the harvest field. Without the count() test,
    // operator[] would insert a null pointer and the call through it would crash.
    for (int i = 0; i < 3; ++i)
      if (texts_.count(o::kKindTexts[i]))
        texts_[o::kKindTexts[i]]->setText(QString::fromStdString(d_.kindTexts[static_cast<std::size_t>(i)]));
    texts_[kOldFillerFirst]->setText(QString::fromStdString(d_.fillerFirstName));
    texts_[kOldFillerSurname]->setText(QString::fromStdString(d_.fillerSurname));
    ShowAmounts();
  }
  notifications_ = true;
  // ShowMarks returns at once while notifications_ is false, so it has to come after the flag is
  // set again.
  if (!save) ShowMarks();
  return true;
}

// Rewrites the edits from d_, then the incomes and the total worked out from it. The flag's former
// value is restored instead of true, because DoDataExchange calls this with notifications already
// off and they must stay off until it ends.
void Pit11OldDlg::ShowAmounts() {
  const bool was = notifications_;
  notifications_ = false;
  for (const auto& [ctrl, edit] : edits_) edit->SetAmount(d_.Amount(ctrl));
  notifications_ = was;
  const auto& rows = Pit11OldRows();
  for (std::size_t r = 0; r < rows.size(); ++r)
    if (rows[r].income && displays_.count(rows[r].income))
      displays_[rows[r].income]->SetAmount(d_.Income(static_cast<int>(r)));
  if (displays_.count(o::kFTotal)) displays_[o::kFTotal]->SetAmount(d_.FTotal());
}

// MarkDiffering marks the edits whose amounts differ from the sums, and its result switches the
// update command on or off.
void Pit11OldDlg::ShowMarks() {
  if (!notifications_) return;
  EnableCommand(kCmdUpdate, MarkDiffering(edits_, [this](int ctrl) { return Pit11OldDiffers(d_, sums_, ctrl); }));
}

// The new amount must be in d_ before ShowAmounts, which writes d_ back into the edits and would
// otherwise restore the old figure.
void Pit11OldDlg::OnAmountEdited(int ctrl) {
  if (!notifications_) return;
  d_.SetAmount(ctrl, edits_[ctrl]->GetAmount());
  ShowAmounts();
  ShowMarks();
}

void Pit11OldDlg::OnCommand(int id) {
  switch (id) {
    // Just the amounts are shown again, so boxes and texts changed on screen but not yet in d_
    // stay as they are.
    case ID_CMD_UPDATE:
      ShowPit11OldComputed(d_, sums_);
      ShowAmounts();
      ShowMarks();
      m_modified = true;
      return;
    case IDCANCEL:
      if (mode_ == Mode::kManager) {
        // The question is put for a changed form that is not filed; a filed one closes with
        // IDCANCEL unasked. After Yes, a failed validation keeps the dialog open.
        if (m_modified && !filed_) {
          const int answer = MsgBox("Czy zapisać zmiany?", MB_YESNOCANCEL | MB_ICONQUESTION);
          if (answer == IDCANCEL) return;
          if (answer == IDYES) {
            if (TakeForManager()) EndDialog(IDOK);
            return;
          }
        }
        EndDialog(IDCANCEL);
        return;
      }
      break;
    default:
      break;
  }
  if (!PrepareKitCommand(id, d_.pitR)) return;
  EdekDlg::OnCommand(id);
}

// A changed form that was already filed needs a confirmation, with No as the default, before d_ is
// touched. The exchange then precedes the validation, so after a failed check d_ already holds the
// typed values while the dialog stays open.
bool Pit11OldDlg::TakeForManager() {
  if (m_modified && filed_ && MsgBox(kOldFiledQuestion, MB_YESNO | MB_ICONHAND | MB_DEFBUTTON2) != IDYES)
    return false;
  DoDataExchange(true);
  return CheckFocusing<Pit11MsgBoxPrompter>([this](Pit11Prompter& ui) { return ValidatePit11Old(d_, ui); });
}

// In the other modes OK does nothing, so it cannot close the dialog this way. After IDOK the
// manager can read the figures from Data().
void Pit11OldDlg::OnOK() {
  if (mode_ != Mode::kManager) return;
  if (TakeForManager()) EndDialog(IDOK);
}

// The period is the form's own from and to, which need not be a whole year. The correction and the
// office come from the m_ members, the filler's names from d_ as of the last exchange.
EdekTarget Pit11OldDlg::GetTarget() const {
  EdekTarget t = EmployeeFormTarget(d_.taxpayer, d_.firmId, d_.employeeId, d_.payer.birth, m_correction, "PIT-11");
  t.firstDay = d_.from;
  t.lastDay = d_.to;
  t.formsProgramName = Pit11OldEditionAt(d_.edition).formsProgramName;
  t.filler.US = m_officeName;
  t.filler.kraj2 = d_.taxpayer.countryName;
  t.filler.first_name = d_.fillerFirstName;
  t.filler.last_name = d_.fillerSurname;
  return t;
}

XmlElemRef Pit11OldDlg::BuildDeclaration(bool sending) {
  DoDataExchange(true);
  // A null root means that no declaration was built, and edition_ then stays as it was. Otherwise
  // edition_ follows the year of d_.from and not d_.edition, so it can differ from the edition the
  // dialog was opened with.
  XmlElemRef root = BuildFocusing<Pit11MsgBoxPrompter>(d_, sending, BuildPit11OldXml);
  // The register row names the edition written.
  if (root) edition_ = Pit11OldKitEdition(Pit11OldEditionForYear(PackedYear(d_.from)));
  return root;
}

// Failed validation stops the printout before anything is written to out. The reference number is
// passed on just when the program setting asks for it; otherwise an empty string goes in its
// place.
bool Pit11OldDlg::WritePositions(CMakeSth& out) {
  DoDataExchange(true);
  if (!CheckFocusing<Pit11MsgBoxPrompter>([this](Pit11Prompter& ui) { return ValidatePit11Old(d_, ui); }))
    return false;
  return WritePit11OldPositions(d_, out, printMode_, GetProgramSettings().printRef ? m_refNo : std::string());
}

OrdZuIdentity Pit11OldDlg::GetOrdZuIdentity() const {
  return OrdZuIdentityOfSubject(Pit11PayerSubject(d_.payer));
}
