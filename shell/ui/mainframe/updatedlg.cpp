/*
 * Shows the offer of a newer version in a modal dialog and turns the pressed button into a result
 * code for the update check. CreateControls builds the widgets and wires the buttons; OnInitDialog
 * fills them from the dialog's own offer, finding them by control id, so the numbers in the two
 * methods must agree. InstallUpdateDialog hands the check a function that builds a new dialog for
 * each offer.
 */
#include "shell/ui/mainframe/updatedlg.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "base/msgbox/msgbox.h"
#include "baseui/ui/dialogs/ctrlid.h"
#include "baseui/ui/dialogs/modalrun.h"
#include "baseui/ui/helpers/mainwindow.h"
#include "shell/app/apphelpers.h"

namespace {

const QColor kYellow(255, 255, 192);

// Sets both text roles because a label paints with WindowText and a button with ButtonText. The
// yellow shows only with autoFillBackground on, as a child widget otherwise lets its parent show
// through.
void Colour(QWidget* w, const QColor& text) {
  QPalette p = w->palette();
  p.setColor(QPalette::Window, kYellow);
  p.setColor(QPalette::WindowText, text);
  p.setColor(QPalette::ButtonText, text);
  w->setPalette(p);
  w->setAutoFillBackground(true);
}

}  // namespace

UpdateDlg::UpdateDlg(const UpdateOffer& offer, QWidget* parent)
    : Base0Dlg(kTemplateId, parent), offer_(offer) {
  setWindowTitle(QStringLiteral("Aktualizacja"));
}

void UpdateDlg::CreateControls() {
  auto* box = new QVBoxLayout(Body());
  auto* headline = new QLabel(Body());
  SetCtrlId(headline, 3301);
  box->addWidget(headline);

  auto* frame = new QFrame(Body());
  SetCtrlId(frame, 3302);
  Colour(frame, Qt::black);
  auto* inner = new QVBoxLayout(frame);
  auto* summary = new QLabel(frame);
  SetCtrlId(summary, 3303);
  auto* warning = new QLabel(frame);
  SetCtrlId(warning, 3304);
  auto* details = new QPushButton(QStringLiteral("Szczegóły"), frame);
  SetCtrlId(details, 3305);
  details->setFlat(true);
  details->setCursor(Qt::PointingHandCursor);
  Colour(summary, Qt::black);
  Colour(warning, QColor(192, 0, 0));
  Colour(details, QColor(0, 0, 192));
  inner->addWidget(summary);
  inner->addWidget(warning);
  inner->addWidget(details, 0, Qt::AlignLeft);
  box->addWidget(frame);

  auto* buttons = new QHBoxLayout;
  // The access keys I, B, N and P differ, so Alt with one of them reaches a single button.
  auto* install = new QPushButton(QStringLiteral("&Instaluj"), Body());
  SetCtrlId(install, IDOK);
  auto* download = new QPushButton(QStringLiteral("Tylko po&bierz"), Body());
  SetCtrlId(download, 3306);
  auto* notNow = new QPushButton(QStringLiteral("&Nie teraz"), Body());
  SetCtrlId(notNow, IDCANCEL);
  auto* skip = new QPushButton(QStringLiteral("Nie teraz, i nie &przypominaj o niej"), Body());
  SetCtrlId(skip, 3307);
  for (QPushButton* b : {install, download, notNow, skip}) buttons->addWidget(b);
  box->addLayout(buttons);
  install->setDefault(true);

  connect(details, &QPushButton::clicked, this, [this] { OnDetails(); });
  connect(install, &QPushButton::clicked, this, [this] { EndDialog(IDOK); });
  connect(download, &QPushButton::clicked, this, [this] { OnDownloadOnly(); });
  connect(notNow, &QPushButton::clicked, this, [this] { EndDialog(IDCANCEL); });
  connect(skip, &QPushButton::clicked, this, [this] { OnSkip(); });
}

bool UpdateDlg::OnInitDialog() {
  Base0Dlg::OnInitDialog();
  FindCtrlAs<QLabel>(this, 3301)->setText(QString::fromStdString(UpdateHeadline(offer_)));
  auto* summary = FindCtrlAs<QLabel>(this, 3303);
  summary->setText(
      QString::fromStdString(offer_.summary).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
  // An empty text hides its label, which also takes it out of the layout, so no blank row stays in
  // the frame.
  summary->setVisible(!offer_.summary.empty());
  auto* warning = FindCtrlAs<QLabel>(this, 3304);
  warning->setText(QString::fromStdString(offer_.warning));
  warning->setVisible(!offer_.warning.empty());
  FindCtrl(this, 3305)->setVisible(offer_.date != 0);
  FindCtrl(this, 3307)->setVisible(!offer_.manual);
  return true;
}

void UpdateDlg::OnDetails() { OpenUrl(offer_.detailsAddress); }

// Ends with IDCANCEL, the same result as "Nie teraz", so the caller of DoModal does not take it
// for a wish to install.
void UpdateDlg::OnDownloadOnly() {
  OpenUrl(offer_.setupAddress);
  EndDialog(IDCANCEL);
}

void UpdateDlg::OnSkip() {
  SkipVersion(offer_.version);
  EndDialog(IDCANCEL);
}

void InstallUpdateDialog() {
  // The main window is looked up when an offer is shown, not when the handler is set.
  SetUpdateDialogHandler([](const UpdateOffer& offer) {
    UpdateDlg dlg(offer, GetMainWindow());
    return dlg.DoModal();
  });
}
