/*
 * Lets the user pick one firm from a grid in a modal dialog. The constructor makes the grid,
 * CreateControls lays it out with the buttons, and OnInitDialog fills it; ChooseFirmFromAll wraps
 * the whole run and copies the chosen row out.
 */
#include "firmlist/ui/frmbrodlg.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QResizeEvent>
#include <QVBoxLayout>

#include "base/msgbox/msgbox.h"
#include "firmlist/ui/firmbrowser.h"

CFrmBroDlg::CFrmBroDlg(QWidget* parent) : Base0Dlg(kTemplateId, parent) {
  // Made without a parent; the layout in CreateControls gives it one.
  browser_ = new CFirmaBro(false);
  browser_->onPick = [this] { EndDialog(IDOK); };
}

CFrmBroDlg::~CFrmBroDlg() = default;

void CFrmBroDlg::CreateControls() {
  auto* layout = new QVBoxLayout(Body());
  // Controls carry their ID as object name, which is how Button finds them.
  browser_->setObjectName(QString::number(IDC_BROWSER));
  browser_->setMinimumSize(700, 280);
  browser_->setFrameShape(QFrame::StyledPanel);
  layout->addWidget(browser_, 1);
  auto* buttons = new QHBoxLayout;
  struct Def {
    int id;
    const char* text;
  } defs[] = {{IDOK, "Wybierz"},
              {IDCANCEL, "Anuluj"},
              {IDC_FIND, "&Szukaj..."},
              {IDC_FIND_NEXT, "Szukaj dalej"}};
  buttons->addStretch(1);
  for (const Def& d : defs) {
    auto* b = new QPushButton(QString::fromUtf8(d.text));
    b->setObjectName(QString::number(d.id));
    // Otherwise Enter could press a button instead of reaching the grid, where it picks the row.
    b->setAutoDefault(false);
    // The ID is captured by value, because d ends with the loop and the click comes later.
    connect(b, &QPushButton::clicked, this, [this, id = d.id] {
      if (id == IDC_FIND) {
        browser_->Find();
        // After a search the focus moves on, so the space bar repeats it.
        if (QPushButton* next = Button(IDC_FIND_NEXT)) next->setFocus();
      } else if (id == IDC_FIND_NEXT) {
        browser_->FindNext();
      } else {
        OnCommand(id);
      }
    });
    buttons->addWidget(b);
  }
  layout->addLayout(buttons);
}

bool CFrmBroDlg::OnInitDialog() {
  Base0Dlg::OnInitDialog();
  setWindowTitle(QStringLiteral("Wybierz firmę"));
  if (!browser_->Create("Firmy II (dialog)", Body(), IDC_BROWSER, QRect())) {
    // With no firms loaded the dialog ends as cancelled, and ChooseFirmFromAll answers false.
    EndDialog(IDCANCEL);
    return false;
  }
  if (QLayout* l = Body()->layout()) l->activate();
  // Gives the grid a resize event with its laid-out size at once, without waiting for the dialog
  // to be shown.
  QResizeEvent sized(browser_->size(), browser_->size());
  QCoreApplication::sendEvent(browser_, &sized);
  const bool rows = !browser_->Set().Empty();
  // An empty set leaves only "Anuluj" usable. The cast gives the list a single element type.
  for (int id : {static_cast<int>(IDOK), IDC_FIND, IDC_FIND_NEXT})
    if (QPushButton* b = Button(id)) b->setEnabled(rows);
  browser_->setFocus();
  return false;
}

QPushButton* CFrmBroDlg::Button(int id) const {
  return findChild<QPushButton*>(QString::number(id));
}

FirmRow& CFrmBroDlg::GetSelectedFirm(FirmRow& out) const {
  // Without a current row, out keeps what the caller had in it.
  if (const FirmRow* row = browser_->CurrentRow()) out = *row;
  return out;
}

bool ChooseFirmFromAll(QWidget* parent, FirmRow& out) {
  CFrmBroDlg dlg(parent);
  if (dlg.DoModal() != IDOK) return false;
  dlg.GetSelectedFirm(out);
  // A row with ID 0 doesn't count as a choice.
  return out.id != 0;
}
