/*
 * Carries the fields shared by the yearly forms between the derived form's data and the controls,
 * and picks the edition and print mode before the base dialog runs a command. The derived form
 * supplies its data and editions through virtual functions and places the controls. ExchangeShared
 * uses both filler edits unchecked, so AddFillerControls has to run first. Office, correction and
 * justification live in members that the constructor fills; they go back to the data only on
 * saving.
 */
#include "employertax/ui/yearlydlg.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "base/msgbox/msgbox.h"
#include "baseui/ui/controls/staticctrls.h"
#include "baseui/ui/dialogs/ctrlid.h"
#include "edeclarations/kit/edekkit.h"
#include "employertax/pit4r/yearlyxml.h"
#include "shell/app/appstate.h"
#include "vatdeclarations/common/taxpayer.h"

// The data comes as an argument because Yearly() is pure virtual and cannot be called while this
// base is being constructed. A new form named PIT-4R for 2024 gets the title "Nowo tworzony PIT-4R
// za rok 2024".
YearlyDeclarationDlg::YearlyDeclarationDlg(const YearlyPayerData& data, const char* formName, unsigned templateId,
                                           unsigned barFlags, bool edekCommands, QWidget* parent)
    : EdekDlg(templateId, barFlags | (edekCommands ? kBarEdek : 0u), parent) {
  if (edekCommands) UseEdekMenu(data.payer.natural && data.variant > 3);
  UsePrintMenu();
  m_officeCode = data.officeCode;
  m_officeName = data.officeName;
  m_correction = data.IsCorrection();
  m_justification = data.justification;
  m_fromRegister = !data.isNew;
  setWindowTitle(QString::fromStdString(std::string(data.isNew ? "Nowo tworzony " : "") + formName + " za rok " +
                                        std::to_string(data.year)));
}

YearlyDeclarationDlg::~YearlyDeclarationDlg() = default;

// Calls Yearly(), so the body of the derived constructor is the earliest place for it. The payer
// label is filled here once; ExchangeShared does not refresh it.
void YearlyDeclarationDlg::AddHeadControls(QVBoxLayout* outer) {
  outer->addWidget(CreateOfficeControls(Body()));
  outer->addWidget(CreateCorrectionControls(Body()));
  const YearlyPayerData& d = Yearly();
  auto* payer = new QLabel(QString::fromStdString("NIP " + d.payer.nip + "   " + d.displayText), Body());
  SetCtrlId(payer, 4325);
  outer->addWidget(payer);
}

// month0 serves as control id offset, map key and index into the data: month0 2 gives id 5573 and
// d.postponed[2]. position is only the label.
QCheckBox* YearlyDeclarationDlg::AddPostponement(QWidget* page, int month0, int position) {
  auto* box = new QCheckBox(QString::number(position) + QLatin1Char('.'), page);
  SetCtrlId(box, PostponedCtrl(month0));
  postponed_[month0] = box;
  WatchChanges(box);
  return box;
}

void YearlyDeclarationDlg::AddFillerControls(QVBoxLayout* outer) {
  auto* filler = new QHBoxLayout;
  outer->addLayout(filler);
  // Each entry points at the member to fill, so the loop sets fillerFirst_ and fillerSurname_
  // themselves.
  const struct {
    int id;
    const char* caption;
    int length;
    QLineEdit** edit;
  } names[] = {{kFillerFirst, "&Imię", 15, &fillerFirst_}, {kFillerSurname, "Na&zwisko", 30, &fillerSurname_}};
  for (const auto& f : names) {
    *f.edit = new QLineEdit(Body());
    (*f.edit)->setMaxLength(f.length);
    SetCtrlId(*f.edit, f.id);
    WatchChanges(*f.edit);
    auto* caption = new Label(QString::fromUtf8(f.caption), true, Body());
    caption->setBuddy(*f.edit);
    filler->addWidget(caption);
    filler->addWidget(*f.edit, 1);
  }
}

void YearlyDeclarationDlg::ExchangeShared(bool save) {
  YearlyPayerData& d = Yearly();
  if (save) {
    // Only months that were given a box are written; the other flags in the data stay as they are.
    for (const auto& [m, box] : postponed_) d.postponed[static_cast<std::size_t>(m)] = box->isChecked();
    d.fillerFirstName = fillerFirst_->text().toStdString();
    d.fillerSurname = fillerSurname_->text().toStdString();
    d.officeCode = m_officeCode;
    d.officeName = m_officeName;
    // A correction set or cleared in the form is of art. 81; a stored kind stays.
    if (m_correction != d.IsCorrection()) d.correctionKind = m_correction ? 1 : 0;
    d.justification = m_justification;
    return;
  }
  for (const auto& [m, box] : postponed_) box->setChecked(d.postponed[static_cast<std::size_t>(m)]);
  fillerFirst_->setText(QString::fromStdString(d.fillerFirstName));
  fillerSurname_->setText(QString::fromStdString(d.fillerSurname));
}

bool YearlyDeclarationDlg::OnInitDialog() {
  // Set before the base initialises, since GetEdition hands out a pointer to this member.
  edition_ = EditionOf(RequiredVariant());
  if (!EdekDlg::OnInitDialog()) return false;
  DoDataExchange(false);
  // Assigned last, so that whatever filling the controls did to the flag is overwritten: a new
  // form starts modified, a stored one unmodified.
  m_modified = Yearly().isNew;
  return true;
}

void YearlyDeclarationDlg::OnCommand(int id) {
  // The printouts follow the layout of the form's own edition; the register
  // and the gateway get the edition the year requires, in which the XML is
  // always written.
  const bool print = id >= edekcmd::kPrintPositions && id <= edekcmd::kPrintFilledPdf;
  // Chosen anew for each command, so the edition of a printout does not linger into a later
  // sending. The range test needs the ids of the printing commands to stay contiguous.
  edition_ = EditionOf(print ? Yearly().variant : RequiredVariant());
  switch (id) {
    case edekcmd::kPrintPositions:
      printMode_ = 1;
      break;
    case edekcmd::kPrintFormsProgram:
      printMode_ = 2;
      break;
    case edekcmd::kPrintOnBlankForm:
    case edekcmd::kPrintFilledPdf:
      printMode_ = 0;
      break;
    default:
      break;
  }
  EdekDlg::OnCommand(id);
}

EdekTarget YearlyDeclarationDlg::GetTarget() const {
  const YearlyPayerData& d = Yearly();
  EdekTarget t;
  t.displayName = d.displayText;
  t.id = d.firmId;
  t.firstDay = MakePackedDate(d.year, 1, 1);
  t.lastDay = MakePackedDate(d.year, 12, 31);
  t.korekta = m_correction ? 1 : 0;
  t.birthHint = d.payer.birth;
  t.filler = YearlyFiller(d, RequiredVariant());
  // Must follow YearlyFiller, whose whole result is assigned above; the office name comes from the
  // form's current state, not from the saved data.
  t.filler.US = m_officeName;
  return t;
}

OrdZuIdentity YearlyDeclarationDlg::GetOrdZuIdentity() const { return OrdZuIdentityOfSubject(Yearly().payer); }

// Returns false only if the user leaves the instructions box without OK; commands other than the
// two sendings never ask.
bool YearlyDeclarationDlg::ConfirmBeforeBuilding(int command) {
  if (command != edekcmd::kSendSigned && command != edekcmd::kSendAuthData) return true;
  if (!GetProgramSettings().instructions) return true;
  const std::string text = SendingInstructions();
  return text.empty() || MsgBoxCaption(text, "Pouczenia", MB_OKCANCEL | MB_ICONINFORMATION) == IDOK;
}
