/*
 * Holds the dialogs that choose a field or a form from a list, and the about box. The two choosers
 * work alike: the list is filled and a row preselected in OnInitDialog, a double click goes the
 * same way as the OK button, and OnOK copies the current row's text into a public member that the
 * caller reads after the run.
 */
#include "formeditor/ui/dialogs/choicedialogs.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

#include "base/msgbox/msgbox.h"
#include "baseui/ui/dialogs/ctrlid.h"
#include "formeditor/sets/formsfolder.h"
#include "formeditor/view/geometry.h"

namespace dravel {

// The identifiers are gathered here and not in OnInitDialog, because DoModal has to count them
// before any window is shown.
CSelField::CSelField(const std::vector<CField>& fields, unsigned page, std::string proposed, QWidget* parent)
    : EditorDlg(104, QStringLiteral("Wybór pola"), parent), identifier(std::move(proposed)) {
  for (const CField& f : fields) {
    if (IsOnPage(f, page)) ids_ << QString::fromStdString(f.identifier);
  }
  ids_.sort();
  auto* box = new QVBoxLayout(Body());
  list_ = new QListWidget(Body());
  box->addWidget(LabelFor(QStringLiteral("&Identyfikator pola"), list_, 123));
  box->addWidget(list_);
  AddOkCancel(box);
  connect(list_, &QListWidget::itemDoubleClicked, this, [this] { OnCommand(IDOK); });
}

// On IDCANCEL the identifier still holds the proposed one, so callers must look at the answer
// first.
int CSelField::DoModal() {
  if (ids_.isEmpty()) return IDCANCEL;
  if (ids_.size() == 1) {
    identifier = ids_.front().toStdString();
    return IDOK;
  }
  return EditorDlg::DoModal();
}

bool CSelField::OnInitDialog() {
  EditorDlg::OnInitDialog();
  list_->addItems(ids_);
  // A proposed identifier that is not on this page gives -1, and the first row is taken instead.
  const int at = ids_.indexOf(QString::fromStdString(identifier));
  list_->setCurrentRow(at < 0 ? 0 : at);
  list_->setFocus();
  return false;
}

void CSelField::OnOK() {
  // Without a current row OK does nothing and the dialog stays open.
  if (!list_->currentItem()) return;
  identifier = list_->currentItem()->text().toStdString();
  EditorDlg::OnOK();
}

ChoiceDlg::ChoiceDlg(std::string folder, QWidget* parent)
    : EditorDlg(146, QStringLiteral("Wybierz formularz"), parent), folder_(std::move(folder)) {
  auto* box = new QVBoxLayout(Body());
  list_ = new QListWidget(Body());
  list_->setFlow(QListView::TopToBottom);
  list_->setWrapping(true);
  list_->setResizeMode(QListView::Adjust);
  list_->setMinimumSize(420, 240);
  SetCtrlId(list_, 1006);
  box->addWidget(list_);
  AddOkCancel(box);
  connect(list_, &QListWidget::itemDoubleClicked, this, [this] { OnCommand(IDOK); });
}

bool ChoiceDlg::OnInitDialog() {
  EditorDlg::OnInitDialog();
  for (const std::string& t : ListFormTitles(folder_)) list_->addItem(QString::fromStdString(t));
  // The first title is preselected so that OK works at once; a folder without forms leaves no
  // current row, and OnOK then refuses to close.
  if (list_->count() > 0) list_->setCurrentRow(0);
  list_->setFocus();
  return false;
}

void ChoiceDlg::OnOK() {
  if (!list_->currentItem()) return;
  title = list_->currentItem()->text().toStdString();
  EditorDlg::OnOK();
}

CAboutDlg::CAboutDlg(QWidget* parent) : EditorDlg(100, QStringLiteral("O programie"), parent) {
  auto* box = new QVBoxLayout(Body());
  auto* row = new QHBoxLayout;
  auto* icon = new QLabel(Body());
  icon->setPixmap(QApplication::windowIcon().pixmap(32, 32));
  row->addWidget(icon);
  row->addWidget(new QLabel(QStringLiteral("Edytor Formularzy wersja 19.5.7"), Body()));
  box->addLayout(row);
  // The empty third argument leaves the box with a single button.
  AddOkCancel(box, QStringLiteral("OK"), QString());
}

}  // namespace dravel
