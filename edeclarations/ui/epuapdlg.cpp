#include "edeclarations/ui/epuapdlg.h"

#include <QApplication>
#include <QDrag>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QUrl>
#include <QVBoxLayout>

#include "baseui/ui/controls/pushbtn.h"
#include "baseui/ui/controls/radiobtn.h"
#include "baseui/ui/dialogs/ctrlid.h"
#include "baseui/ui/dialogs/modalrun.h"
#include "baseui/ui/helpers/mainwindow.h"

SignatureTypeDlg::SignatureTypeDlg(const std::string& prompt, int kind, QWidget* parent)
    : BaseDlg(kTemplateId, kBarConfirmMask, parent), kind(kind), prompt_(prompt) {
  setWindowTitle(QStringLiteral("Wybór rodzaju podpisu"));
}

void SignatureTypeDlg::CreateControls() {
  auto* box = new QVBoxLayout(Body());
  auto* prompt = new QLabel(QStringLiteral("Trzeba podpisać."), Body());
  SetCtrlId(prompt, 7654);
  prompt->setWordWrap(true);
  box->addWidget(prompt);
  qualified_ =
      new RadioBtn(QStringLiteral("&certyfikatem kwalifikowanym lub pieczęcią firmową"), Body());
  SetCtrlId(qualified_, 1223);
  trusted_ = new RadioBtn(QStringLiteral("&profilem zaufanym ePUAP"), Body());
  SetCtrlId(trusted_, 7640);
  box->addWidget(qualified_);
  box->addWidget(trusted_);
}

bool SignatureTypeDlg::OnInitDialog() {
  BaseDlg::OnInitDialog();
  if (!prompt_.empty()) FindCtrlAs<QLabel>(this, 7654)->setText(QString::fromStdString(prompt_));
  (kind == kSignTrustedProfile ? trusted_ : qualified_)->setChecked(true);
  return true;
}

bool SignatureTypeDlg::DoDataExchange(bool save) {
  if (save) kind = trusted_->isChecked() ? kSignTrustedProfile : kSignQualified;
  return true;
}

DragEdit::DragEdit(QWidget* parent) : QLineEdit(parent) {
  setReadOnly(true);
  setCursor(Qt::OpenHandCursor);
}

QMimeData* DragEdit::MakeMimeData() const {
  auto* data = new QMimeData;
  data->setUrls({QUrl::fromLocalFile(text())});
  data->setText(text());
  return data;
}

void DragEdit::mousePressEvent(QMouseEvent* event) {
  QLineEdit::mousePressEvent(event);
  if (event->button() != Qt::LeftButton || text().isEmpty()) return;
  auto* drag = new QDrag(this);
  drag->setMimeData(MakeMimeData());
  drag->exec(Qt::CopyAction);
}

EpuapDlg::EpuapDlg(TrustedProfileRequest& request, QWidget* parent)
    : BaseDlg(kTemplateId, kBarConfirmMask, parent), request_(request) {
  setWindowTitle(QStringLiteral("Podpisywanie profilem zaufanym"));
}

void EpuapDlg::CreateControls() {
  auto* grid = new QGridLayout(Body());
  auto step = [&](int row, const QString& text) {
    auto* label = new QLabel(text, Body());
    label->setWordWrap(true);
    grid->addWidget(label, row, 0, 1, 3);
  };
  step(0, QStringLiteral("1. Otwórz stronę podpisywania dokumentów profilem zaufanym:"));
  auto* open = new PushBtn(QStringLiteral("&Otwórz stronę"), Body());
  SetCtrlId(open, 7641);
  grid->addWidget(open, 1, 0);
  connect(open, &QPushButton::clicked, this, [] { OpenTrustedProfileSigner(); });
  step(2, QStringLiteral("2. Na stronie wybierz plik podany niżej (jego ścieżka jest w schowku) "
                         "albo przeciągnij to pole na stronę:"));
  drag_ = new DragEdit(Body());
  SetCtrlId(drag_, 7642);
  drag_->setMinimumWidth(420);
  grid->addWidget(drag_, 3, 0, 1, 3);
  step(4, QStringLiteral("3. Podpisz dokument profilem zaufanym."));
  step(5, QStringLiteral("4. Zapisz podpisany plik i podaj niżej, gdzie się znajduje:"));
  signedPath_ = new QLineEdit(Body());
  SetCtrlId(signedPath_, 7643);
  grid->addWidget(signedPath_, 6, 0, 1, 2);
  auto* browse = new PushBtn(QStringLiteral("&..."), Body());
  SetCtrlId(browse, 1009);
  grid->addWidget(browse, 6, 2);
  connect(browse, &QPushButton::clicked, this, &EpuapDlg::Browse);
  grid->setColumnStretch(1, 1);
}

bool EpuapDlg::OnInitDialog() {
  BaseDlg::OnInitDialog();
  drag_->setText(QString::fromStdString(request_.writtenPath));
  drag_->setCursorPosition(0);
  signedPath_->setText(QString::fromStdString(request_.signedPath));
  return true;
}

void EpuapDlg::Browse() {
  QFileDialog dialog(this, QString(), QFileInfo(signedPath_->text()).absolutePath(),
                     QStringLiteral("Podpisane dokumenty wysyłki (*.xml)"));
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setDefaultSuffix(QStringLiteral("xml"));
  if (RunModalDialog(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
  signedPath_->setText(dialog.selectedFiles().front());
}

bool EpuapDlg::DoDataExchange(bool save) {
  if (!save) return true;
  const std::string path = signedPath_->text().trimmed().toStdString();
  request_.signedPath = path;
  switch (request_.check ? request_.check(path) : SignedFileCheck::Failed) {
    case SignedFileCheck::Accepted:
      return true;
    case SignedFileCheck::TryAgain:
      signedPath_->setFocus();
      return false;
    default:
      EndDialog(IDCANCEL);
      return false;
  }
}

void InstallTrustedProfileDialogs() {
  SetSignatureTypeAsker([](const std::string& prompt, int& kind) {
    SignatureTypeDlg dlg(prompt, kind, GetMainWindow());
    if (dlg.DoModal() != IDOK) return false;
    kind = dlg.kind;
    return true;
  });
  SetTrustedProfileDialog([](TrustedProfileRequest& request) {
    EpuapDlg dlg(request, GetMainWindow());
    return dlg.DoModal() == IDOK;
  });
}
