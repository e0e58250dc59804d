#include "baseui/ui/browser/brobasedlg.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QResizeEvent>
#include <QVBoxLayout>

#include "base/msgbox/msgbox.h"
#include "baseui/ui/browser/browser2.h"
#include "baseui/ui/browser/browsercommands.h"
#include "baseui/ui/dialogs/commands.h"

CBroBaseDlg::CBroBaseDlg(QWidget* parent) : Base0Dlg(937, parent) {}

void CBroBaseDlg::CreateControls() {
  auto* layout = new QVBoxLayout(Body());
  auto* buttons = new QHBoxLayout;
  struct Def {
    int id;
    const char* text;
  } defs[] = {{IDCANCEL, "Zamknij"}, {IDC_NEW, "&Nowe..."},    {IDC_EDIT, "&Edytuj..."},
              {IDC_DELETE, "&Usuń"}, {IDC_FIND, "&Szukaj..."}, {IDC_FIND_NEXT, "Szukaj &dalej"},
              {ID_HELP, "&Pomoc"}};
  for (const Def& d : defs) {
    auto* b = new QPushButton(QString::fromUtf8(d.text));
    b->setObjectName(QString::number(d.id));
    b->setAutoDefault(false);
    connect(b, &QPushButton::clicked, this, [this, id = d.id] { OnButton(id); });
    buttons->addWidget(b);
  }
  CBroBase* browser = GetBrowser();
  if (browser) {
    browser->setMinimumSize(480, 240);
    layout->addWidget(browser, 1);
  }
  layout->addLayout(buttons);
}

bool CBroBaseDlg::OnInitDialog() {
  Base0Dlg::OnInitDialog();
  setWindowTitle(QString::fromStdString(GetCaption()));
  CBroBase* browser = GetBrowser();
  if (!browser || !browser->Create(browser->GetTitle(), Body(), IDC_BROWSER, QRect())) {
    EndDialog(IDCANCEL);
    return false;
  }
  if (QLayout* l = Body()->layout()) l->activate();
  QResizeEvent sized(browser->size(), browser->size());
  QCoreApplication::sendEvent(browser, &sized);
  UpdateButtons();
  browser->setFocus();
  return false;
}

QPushButton* CBroBaseDlg::Button(int id) const {
  return findChild<QPushButton*>(QString::number(id));
}

void CBroBaseDlg::UpdateButtons() {
  CBroBase* browser = GetBrowser();
  bool rows = browser && browser->GetFilled() > 0;
  for (int id : {IDC_EDIT, IDC_DELETE, IDC_FIND, IDC_FIND_NEXT}) {
    if (QPushButton* b = Button(id)) b->setEnabled(rows);
  }
}

void CBroBaseDlg::OnButton(int id) {
  CBroBase* browser = GetBrowser();
  switch (id) {
    case IDC_NEW:
      browser->AddRecord();
      UpdateButtons();
      break;
    case IDC_EDIT:
      browser->EditRecord();
      break;
    case IDC_DELETE:
      browser->DeleteRecord();
      UpdateButtons();
      break;
    case IDC_FIND:
      browser->Find();
      if (QPushButton* b = Button(IDC_FIND_NEXT)) b->setFocus();
      break;
    case IDC_FIND_NEXT:
      browser->FindNext();
      break;
    default:
      OnCommand(id);
      break;
  }
}
