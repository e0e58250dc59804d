#include "formeditor/ui/dialogs/pagedialogs.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "base/msgbox/msgbox.h"
#include "baseui/ui/controls/numedit.h"
#include "docgen/forms/formfile.h"

namespace dravel {

CGotoPageDlg::CGotoPageDlg(QWidget* parent) : EditorDlg(103, QStringLiteral("Idź do strony"), parent) {
  auto* box = new QVBoxLayout(Body());
  auto* row = new QHBoxLayout;
  edit_ = new QLineEdit(Body());
  row->addWidget(LabelFor(QStringLiteral("&Strona:"), edit_, 117));
  row->addWidget(edit_);
  box->addLayout(row);
  AddOkCancel(box);
}

void CGotoPageDlg::OnOK() {
  const std::string text = edit_->text().toStdString();
  const bool digits = !text.empty() && text.size() <= 3 && text.find_first_not_of("0123456789") == std::string::npos;
  if (!digits || std::stoi(text) > 100) {
    edit_->setFocus();
    MsgBox("Numer strony musi być cyfrą od 1 do 100.");
    return;
  }
  page = static_cast<unsigned>(std::stoi(text));
  EditorDlg::OnOK();
}

CPageMarginsDlg::CPageMarginsDlg(CFieldPage& page, QWidget* parent)
    : EditorDlg(106, QStringLiteral("Marginesy"), parent), page_(page) {
  auto* box = new QVBoxLayout(Body());
  auto* grid = new QGridLayout;
  const char* labels[] = {"&Lewy:", "&Górny:"};
  CNumEdit** edits[] = {&left_, &top_};
  for (int i = 0; i < 2; ++i) {
    auto* edit = UnsignedNumEdit(3, 1, 128 + i, Body());
    grid->addWidget(LabelFor(QString::fromUtf8(labels[i]), edit, 128 + i), i, 0);
    grid->addWidget(edit, i, 1);
    grid->addWidget(new QLabel(QStringLiteral("mm"), Body()), i, 2);
    *edits[i] = edit;
  }
  box->addLayout(grid);
  AddOkCancel(box);
}

bool CPageMarginsDlg::OnInitDialog() {
  EditorDlg::OnInitDialog();
  left_->SetText(QString::fromStdString(FormatTenths(page_.leftMargin)));
  top_->SetText(QString::fromStdString(FormatTenths(page_.topMargin)));
  return true;
}

void CPageMarginsDlg::OnOK() {
  page_.leftMargin = ParseTenths(left_->GetRawText().toStdString());
  page_.topMargin = ParseTenths(top_->GetRawText().toStdString());
  EditorDlg::OnOK();
}

}  // namespace dravel
