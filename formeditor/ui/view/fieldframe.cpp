/*
 * Ties one form document to an MDI window: the frame owns the document and stacks the view over a
 * status bar. A state change in the view refreshes the panes and is then passed on as the frame's
 * own signal, so listeners find the panes current. Closing runs through the save question, and the
 * frame deletes itself, document included, once the close is accepted.
 */
#include "formeditor/ui/view/fieldframe.h"

#include <QCloseEvent>
#include <QLabel>
#include <QStatusBar>
#include <QVBoxLayout>

#include "base/msgbox/msgbox.h"
#include "formeditor/document/dravdoc.h"
#include "formeditor/ui/app/dravelapp.h"
#include "formeditor/ui/view/dravview.h"
#include "formeditor/ui/view/fieldview.h"

namespace dravel {

namespace {

// One count for the whole program run: it only goes up, so closing a new form does not free its
// number.
int& UntitledCounter() {
  static int counter = 0;
  return counter;
}

}  // namespace

CFieldFrame::CFieldFrame(std::unique_ptr<CDravDoc> doc) : doc_(std::move(doc)) {
  setAttribute(Qt::WA_DeleteOnClose);
  if (doc_->GetPathName().empty()) untitled_ = QStringLiteral("Form%1").arg(++UntitledCounter());
  auto* body = new QWidget;
  auto* box = new QVBoxLayout(body);
  box->setContentsMargins(0, 0, 0, 0);
  box->setSpacing(0);
  view_ = new CDravView(*doc_, body);
  box->addWidget(view_, 1);
  status_ = new QStatusBar(body);
  status_->setSizeGripEnabled(false);
  const char* widths[] = {"", "", "", "x: 000 mm", "y: 000 mm", "szerokość: 000 mm", "strona: 000", "wielkość: 100%"};
  for (int i = 0; i < 8; ++i) {
    panes_[i] = new QLabel(body);
    // The sample text fixes a least width, so the panes do not shift as the numbers change.
    if (i >= 3) panes_[i]->setMinimumWidth(panes_[i]->fontMetrics().horizontalAdvance(QString::fromUtf8(widths[i])) + 8);
    if (i == 0)
      status_->addWidget(panes_[i], 1);
    else
      status_->addPermanentWidget(panes_[i]);
  }
  box->addWidget(status_);
  setWidget(body);
  connect(view_, &CDravView::stateChanged, this, [this] {
    UpdatePanes();
    emit stateChanged();
  });
  UpdateTitle();
  UpdatePanes();
}

CFieldFrame::~CFieldFrame() = default;

QString CFieldFrame::PaneText(int i) const { return panes_[i]->text(); }

void CFieldFrame::UpdateTitle() {
  setWindowTitle(doc_->GetPathName().empty() ? untitled_ : QString::fromStdString(doc_->GetPathName()));
}

void CFieldFrame::UpdatePanes() {
  const CFieldView* fields = view_->FieldView();
  panes_[0]->setText(fields->PaneText(0));
  // Panes 3 to 7 take ids 61216 to 61220; panes 1 and 2 are given no text.
  for (int i = 3; i < 8; ++i) panes_[i]->setText(fields->PaneText(61216 + i - 3));
  // The window shows at most the 1000 mm page.
  const int page = MulDiv(10000, view_->Scale(), 100) + 2 * RulerThickness();
  if (isVisible()) setMaximumSize(QSize(page, page) + (size() - view_->size()));
}

void CFieldFrame::closeEvent(QCloseEvent* event) {
  if (doc_->IsModified()) {
    const int answer = MsgBox(FormatString("Czy zapisać zmiany w %1?", {windowTitle().toStdString()}),
                              MB_YESNOCANCEL | MB_ICONEXCLAMATION);
    // Cancel, or a save that returns false, keeps the window open; No closes it and drops the
    // changes.
    if (answer == IDCANCEL || (answer == IDYES && !TheApp()->SaveDocument(*this, false))) {
      event->ignore();
      return;
    }
  }
  QMdiSubWindow::closeEvent(event);
}

}  // namespace dravel
