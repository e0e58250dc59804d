#include "edeclarations/ui/edekdlg.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>

#include "base/msgbox/msgbox.h"
#include "baseui/ui/browser/browserseams.h"
#include "baseui/ui/controls/checkbox.h"
#include "baseui/ui/controls/editbtn.h"
#include "baseui/ui/controls/pushbtn.h"
#include "baseui/ui/dialogs/ctrlid.h"
#include "baseui/ui/helpers/menuresources.h"
#include "edeclarations/kit/edekkit.h"
#include "edeclarations/kit/formfamilies.h"
#include "edeclarations/kit/xmlfiles.h"
#include "edeclarations/ui/attachmentdlgs.h"
#include "edeclarations/ui/uitext.h"
#include "shell/app/appstate.h"

namespace {

constexpr int kOfficeButton = 4323;
constexpr int kOfficeName = 2542;
constexpr int kCorrectionBox = 4317;
constexpr int kJustificationButton = 5734;
constexpr int kInstructionButton = 4320;

TaxOfficePicker& PickerSlot() {
  static TaxOfficePicker picker;
  return picker;
}

std::vector<MenuItemDef> RegisterOnlyItems(bool authData) {
  std::vector<MenuItemDef> items = {
      {edekcmd::kRegisterSigned, QStringLiteral("z podpisem &kwalifikowanym..."), {}}};
  if (authData)
    items.push_back(
        {edekcmd::kRegisterAuthData, QStringLiteral("z \"danymi &autoryzującymi\"..."), {}});
  items.push_back(
      {edekcmd::kRegisterPreparing, QStringLiteral("jako będącą &w przygotowaniu"), {}});
  items.push_back({edekcmd::kRegisterReady, QStringLiteral("jako &gotową (do podpisu)"), {}});
  items.push_back({edekcmd::kRegisterHandedOver,
                   QStringLiteral("jako &przekazaną osobie upoważnionej do złożenia"),
                   {}});
  items.push_back(
      {edekcmd::kRegisterFiledOutside, QStringLiteral("jako &złożoną poza programem"), {}});
  return items;
}

std::vector<MenuItemDef> EdekMenu(bool authData, bool test) {
  const QString niby = test ? QStringLiteral(" na niby") : QString();
  std::vector<MenuItemDef> items;
  if (authData) {
    items.push_back(
        {0,
         QStringLiteral("&Wyślij%1 deklarację do MF").arg(niby),
         {{edekcmd::kSendSigned, QStringLiteral("z podpisem &kwalifikowanym..."), {}},
          {edekcmd::kSendAuthData, QStringLiteral("z \"danymi &autoryzującymi\"..."), {}}}});
  } else {
    items.push_back(
        {edekcmd::kSendSigned,
         QStringLiteral("&Wyślij%1 deklarację z podpisem kwalifikowanym do MF...").arg(niby),
         {}});
  }
  items.push_back({0, QStringLiteral("Tylko &zarejestruj%1 deklarację").arg(niby),
                   RegisterOnlyItems(authData)});
  return {{0, QStringLiteral("e-deklaracja") + niby, items}};
}

}  // namespace

TaxOfficePicker SetTaxOfficePicker(TaxOfficePicker picker) {
  TaxOfficePicker old = std::move(PickerSlot());
  PickerSlot() = std::move(picker);
  return old;
}

void RegisterEdekMenus() {
  static const bool registered = [] {
    RegisterMenuResource(153, EdekMenu(false, false));
    RegisterMenuResource(154, EdekMenu(true, false));
    RegisterMenuResource(155, EdekMenu(false, true));
    RegisterMenuResource(156, EdekMenu(true, true));
    return true;
  }();
  (void)registered;
}

EdekDlg::EdekDlg(unsigned templateId, unsigned barFlags, QWidget* parent)
    : BaseDlg(templateId, barFlags, parent) {
  RegisterEdekMenus();
}

EdekDlg::~EdekDlg() = default;

void EdekDlg::UseEdekMenu(bool allowAuthorizationData) {
  GetCmdBar().SetEdekMenu(static_cast<unsigned>(EdekMenuId(allowAuthorizationData)), 0);
}

void EdekDlg::UsePrintMenu() { GetCmdBar().SetPrintMenu(kPrintMenuForms, 0); }

QWidget* EdekDlg::CreateOfficeControls(QWidget* parent, bool withName) {
  auto* row = new QWidget(parent);
  auto* box = new QHBoxLayout(row);
  box->setContentsMargins(0, 0, 0, 0);
  auto* label = new QLabel(QStringLiteral("&Urząd skarbowy:"), row);
  auto* button = new EditBtn(row);
  SetCtrlId(button, kOfficeButton);
  button->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("0000")) * 3);
  label->setBuddy(button);
  box->addWidget(label);
  box->addWidget(button);
  if (withName) {
    auto* name = new QLabel(row);
    SetCtrlId(name, kOfficeName);
    box->addWidget(name, 1);
  } else {
    box->addStretch(1);
  }
  return row;
}

QWidget* EdekDlg::CreateCorrectionControls(QWidget* parent) {
  auto* row = new QWidget(parent);
  auto* box = new QHBoxLayout(row);
  box->setContentsMargins(0, 0, 0, 0);
  auto* check = new CheckBox(QStringLiteral("&Korekta"), true, row);
  SetCtrlId(check, kCorrectionBox);
  auto* button = new PushBtn(QStringLiteral("Uzasadnienie korekty (&ORD-ZU)..."), row);
  SetCtrlId(button, kJustificationButton);
  box->addWidget(check);
  box->addWidget(button);
  box->addStretch(1);
  return row;
}

void EdekDlg::ShowOffice() {
  if (auto* button = FindCtrlAs<QAbstractButton>(this, kOfficeButton))
    button->setText(Q(m_officeCode));
  if (auto* name = FindCtrlAs<QLabel>(this, kOfficeName)) name->setText(Q(m_officeName));
}

bool EdekDlg::OnInitDialog() {
  const bool result = BaseDlg::OnInitDialog();
  ShowOffice();
  for (int id : {kOfficeButton, kJustificationButton, kInstructionButton, 4316})
    if (auto* button = FindCtrlAs<QAbstractButton>(this, id); button && !button->isCheckable())
      connect(button, &QAbstractButton::clicked, this, [this, id] { OnCommand(id); });
  if (auto* check = FindCtrlAs<QAbstractButton>(this, kCorrectionBox)) {
    check->setChecked(m_correction);
    connect(check, &QAbstractButton::clicked, this, [this] { OnCommand(kCorrectionBox); });
  }
  if (QWidget* button = FindCtrl(this, kJustificationButton)) button->setVisible(m_correction);
  if (QMenu* print = GetCmdBar().GetPrintMenu())
    if (QAction* outside = FindMenuCommand(print, edekcmd::kPrintFormsProgram))
      outside->setEnabled(HasFormsProgramPrinter());
  // A form of a year past what its family's newest edition serves.
  if (const EdekEdition* edition = GetEdition(); edition && !m_fromRegister)
    if (const std::string text = NewerEditionText(edition->symbol, PackedYear(GetTarget().firstDay)); !text.empty())
      MsgBox(text, MB_OK | MB_ICONWARNING);
  return result;
}

void EdekDlg::WatchChanges(QWidget* widget) {
  auto set = [this] { m_modified = true; };
  if (auto* edit = qobject_cast<QLineEdit*>(widget))
    connect(edit, &QLineEdit::textEdited, this, set);
  else if (auto* text = qobject_cast<QPlainTextEdit*>(widget))
    connect(text, &QPlainTextEdit::textChanged, this, set);
  else if (auto* combo = qobject_cast<QComboBox*>(widget))
    connect(combo, &QComboBox::activated, this, set);
  else if (auto* button = qobject_cast<QAbstractButton*>(widget))
    connect(button, &QAbstractButton::clicked, this, set);
}

void EdekDlg::OnCommand(int id) {
  switch (id) {
    case kOfficeButton:
      OnOfficeButton();
      return;
    case kCorrectionBox:
      OnCorrection();
      return;
    case kJustificationButton:
      EditJustification();
      return;
    case kInstructionButton:
      MsgBoxCaption(InstructionText(), "Pouczenie", MB_OK | MB_ICONINFORMATION);
      return;
    case IDCANCEL:
      OnCancelCommand();
      return;
    case edekcmd::kPrintPositions:
    case edekcmd::kPrintOnBlankForm:
    case edekcmd::kPrintFormsProgram:
    case edekcmd::kPrintFilledPdf:
      OnPrintCommand(id);
      return;
    default:
      break;
  }
  if (id >= edekcmd::kSendSigned && id <= edekcmd::kRegisterFiledOutside) {
    OnEdekCommand(id);
    return;
  }
  BaseDlg::OnCommand(id);
}

void EdekDlg::OnOfficeButton() {
  if (!PickerSlot()) return;
  std::string code = m_officeCode;
  std::string name = m_officeName;
  if (!PickerSlot()(this, code, name)) return;
  if (code == m_officeCode && name == m_officeName) return;
  m_officeCode = code;
  m_officeName = name;
  ShowOffice();
  m_modified = true;
}

void EdekDlg::OnCorrection() {
  auto* check = FindCtrlAs<QAbstractButton>(this, kCorrectionBox);
  m_correction = check ? check->isChecked() : !m_correction;
  if (QWidget* button = FindCtrl(this, kJustificationButton)) button->setVisible(m_correction);
  m_modified = true;
}

bool EdekDlg::EditJustification() {
  std::string text = m_justification;
  ORD_ZU dlg(text, this);
  dlg.required = true;
  const EdekTarget target = GetTarget();
  dlg.output = {target.owner != 0, target.id};
  dlg.ref = m_refNo;
  dlg.identity = GetOrdZuIdentity();
  if (dlg.DoModal() != IDOK) return false;
  if (text != m_justification) m_modified = true;
  m_justification = text;
  return true;
}

void EdekDlg::OnEdekCommand(int id) {
  if (!UpdateData(true)) return;
  const EdekEdition* edition = GetEdition();
  if (!edition) return;
  const bool signs = id >= edekcmd::kSendSigned && id <= edekcmd::kRegisterAuthData;
  if (signs && GetProgramSettings().remindAppendix && m_correction && !m_justification.empty()) {
    const int answer = MsgBoxId(65367, MB_YESNOCANCEL | MB_ICONQUESTION);
    if (answer == IDCANCEL) return;
    if (answer == IDYES && !EditJustification()) return;
  }
  if (!ConfirmBeforeBuilding(id)) return;
  std::string ref;
  const bool written = RunEdekCommand(
      id, *edition, GetTarget(), [this](bool sending) { return BuildDeclaration(sending); }, ref);
  if (!written) return;  // the declaration stays unsaved
  m_modified = false;
  if (!ref.empty()) m_refNo = ref;
}

void EdekDlg::OnPrintCommand(int id) {
  if (!UpdateData(true)) return;
  const EdekEdition* edition = GetEdition();
  if (!edition) return;
  PrintEdekForm(id, *edition, GetTarget(), [this](CMakeSth& out) { return WritePositions(out); });
}

void EdekDlg::OnCancelCommand() {
  if (m_modified && MsgBoxId(m_fromRegister ? 61219 : 65374,
                             MB_OKCANCEL | MB_ICONEXCLAMATION | MB_DEFBUTTON2) != IDOK)
    return;
  EndDialog(IDCANCEL);
}

void SaveXmlAs(std::string_view text, std::string_view baseName, QWidget* parent) {
  const std::optional<std::string> path = AskSaveFileName(parent, std::string(baseName) + ".xml",
                                                          "xml", "Dokument XML (*.xml) |*.xml||");
  if (path) WriteTextFileTold(*path, text);
}
