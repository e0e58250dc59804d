#include "jpk/ui/jpkdialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QStyle>
#include <QVBoxLayout>

#include "base/app/appcontext.h"
#include "base/msgbox/msgbox.h"
#include "baseui/ui/controls/basecombo.h"
#include "baseui/ui/dialogs/ctrlid.h"
#include "baseui/ui/dialogs/modalrun.h"
#include "baseui/ui/helpers/mainwindow.h"
#include "baseui/ui/helpers/qtext.h"
#include "jpk/common/jpkseams.h"
#include "jpk/stored/jpkenum.h"
#include "jpk/stored/jpkservices.h"
#include "jpk/ui/jpkui.h"

namespace {

const char* const kActionTexts[6] = {
    "&Wyślij* z podpisem do Ministerstwa Finansów...",
    "Tylko za&rejestruj* z podpisem...",
    "Tylko zarejestruj* jako &gotowy (do podpisu)",
    "Zapisz do pliku i zarejestruj* jako przekazany osobie &upoważnionej do złożenia...",
    "Zapisz do pliku i zarejestruj* jako &złożony poza programem...",
    "Tylko zapi&sz do pliku...",
};

// A label or icon on the white ground the question box draws them on.
void WhiteGround(QWidget* w) {
  w->setAutoFillBackground(true);
  QPalette p = w->palette();
  p.setColor(QPalette::Window, Qt::white);
  p.setColor(QPalette::WindowText, Qt::black);
  w->setPalette(p);
}

}  // namespace

JpkMenuDlg::JpkMenuDlg(JpkMenuRequest& request, QWidget* parent)
    : BaseDlg(kTemplateId, 7, parent), request_(request) {
  setWindowTitle(QStringLiteral("Opcje JPK"));
}

void JpkMenuDlg::CreateControls() {
  auto* box = new QVBoxLayout(Body());
  heading_ = new QLabel(QStringLiteral("Utworzono pojedynczy JPK. Co z nim zrobić?:"), Body());
  SetCtrlId(heading_, 1236);
  box->addWidget(heading_);
  for (int i = 0; i < 6; ++i) {
    actions_[static_cast<std::size_t>(i)] = new QRadioButton(QString::fromUtf8(kActionTexts[i]), Body());
    SetCtrlId(actions_[static_cast<std::size_t>(i)], 1237 + i);
    box->addWidget(actions_[static_cast<std::size_t>(i)]);
    connect(actions_[static_cast<std::size_t>(i)], &QRadioButton::toggled, this, [this](bool on) {
      if (on) OnActionChanged();
    });
  }
  note_ = new QLabel(QStringLiteral("* Uwaga: operacje będą wykonane naprawdę (nie na niby)"), Body());
  SetCtrlId(note_, 1243);
  box->addWidget(note_);
  auto* grid = new QGridLayout;
  kindLabel_ = new QLabel(QStringLiteral("Rodzaj &podpisu:"), Body());
  SetCtrlId(kindLabel_, 1247);
  kinds_ = new DropList(Body());
  SetCtrlId(kinds_, 1248);
  kindLabel_->setBuddy(kinds_);
  grid->addWidget(kindLabel_, 0, 0);
  grid->addWidget(kinds_, 0, 1, 1, 3);
  correction_ = new QCheckBox(QStringLiteral("Oznacz jako &korektę"), Body());
  SetCtrlId(correction_, 1244);
  numberLabel_ = new QLabel(QStringLiteral("&nr"), Body());
  SetCtrlId(numberLabel_, 1245);
  number_ = new UNumEdit2d0(Body());
  SetCtrlId(number_, 1246);
  numberLabel_->setBuddy(number_);
  number_->setFixedWidth(number_->fontMetrics().horizontalAdvance(QStringLiteral("0000")) + 12);
  grid->addWidget(correction_, 1, 0, 1, 2);
  grid->addWidget(numberLabel_, 1, 2, Qt::AlignRight);
  grid->addWidget(number_, 1, 3);
  grid->setColumnStretch(1, 1);
  box->addLayout(grid);
  preview_ = new QPushButton(QStringLiteral("P&odgląd"), Body());
  SetCtrlId(preview_, 1249);
  auto* row = new QHBoxLayout;
  row->addStretch(1);
  row->addWidget(preview_);
  box->addLayout(row);
  connect(correction_, &QCheckBox::toggled, this, [this] { OnMarkCorrection(); });
  connect(preview_, &QPushButton::clicked, this, [this] { OnPreview(); });
}

bool JpkMenuDlg::OnInitDialog() {
  BaseDlg::OnInitDialog();
  kinds_->Init();
  const int style = request_.correctionStyle > 2 ? 2 : request_.correctionStyle;
  correction_->setChecked(request_.earlierFilings != 0);
  if (request_.fileCount > 1) {
    // A set of files is sent file by file (each its own package and row) or
    // saved; one register row cannot hold it.
    heading_->setText(QStringLiteral("Utworzono zestaw złożony z %1 JPK. Co z nim zrobić?:")
                          .arg(request_.fileCount));
    actions_[0]->setText(actions_[0]->text().replace(QStringLiteral("..."),
                                                     QStringLiteral(" (każdy plik osobno)...")));
    for (int i = 3; i <= 5; ++i)
      actions_[static_cast<std::size_t>(i)]->setText(
          actions_[static_cast<std::size_t>(i)]->text().replace(QStringLiteral("pliku"),
                                                                 QStringLiteral("plików")));
    for (int i = 1; i <= 4; ++i) actions_[static_cast<std::size_t>(i)]->setEnabled(false);
    preview_->setEnabled(false);
    request_.action = 5;
  }
  if (GetTestGateway()) note_->setText(QStringLiteral("* Uwaga: operacje będą wykonane na niby"));
  if (style == 2) {
    number_->SetAmount(CAmount::FromParts(request_.earlierFilings, 0));
    OnMarkCorrection();
  } else {
    numberLabel_->hide();
    number_->hide();
    if (style == 0) correction_->setEnabled(false);
  }
  if (request_.isV7) preview_->hide();
  request_.signatureKind = LoadJpkSignatureKind();
  actions_[static_cast<std::size_t>(std::clamp(request_.action, 0, 5))]->setChecked(true);
  OnActionChanged();
  return true;
}

int JpkMenuDlg::Action() const {
  for (int i = 0; i < 6; ++i)
    if (actions_[static_cast<std::size_t>(i)]->isChecked()) return i;
  return 0;
}

void JpkMenuDlg::OnActionChanged() {
  const int action = Action();
  const auto wanted = JpkSignatureKinds(action, request_.authDataAvailable);
  const bool shown = !wanted.empty();
  if (shown) {
    const int current = kinds_->currentIndex() >= 0 ? kinds_->currentData().toInt()
                                                    : request_.signatureKind;
    // The list keeps its place; only the kinds it may not offer go or come.
    kinds_->clear();
    int select = 0;
    for (std::size_t i = 0; i < wanted.size(); ++i) {
      kinds_->addItem(Q(wanted[i].first), wanted[i].second);
      if (wanted[i].second == current) select = static_cast<int>(i);
    }
    kinds_->setCurrentIndex(select);
  }
  kindLabel_->setVisible(shown);
  kinds_->setVisible(shown);
}

void JpkMenuDlg::OnMarkCorrection() {
  if ((request_.correctionStyle > 2 ? 2 : request_.correctionStyle) != 2) return;
  const bool on = correction_->isChecked();
  numberLabel_->setVisible(on);
  number_->setVisible(on);
}

void JpkMenuDlg::OnPreview() {
  if (!request_.files) return;
  PseudoEnum source(*request_.files);
  JpkViewerCall call;
  call.firmId = request_.firmId;
  call.firstDay = request_.firstDay;
  call.lastDay = request_.lastDay;
  call.source = &source;
  call.title = StoredJpkTitle(request_.symbol, request_.firstDay, request_.lastDay);
  call.offerCheck = false;
  call.series = request_.shortText;
  OpenJpkViewer(request_.symbol, call);
}

bool JpkMenuDlg::DoDataExchange(bool save) {
  if (!save) return true;
  request_.action = Action();
  const int kind = !kinds_->isHidden() && kinds_->currentIndex() >= 0 ? kinds_->currentData().toInt()
                                                                      : -1;
  const CAmount typed = number_->GetAmount();
  const int number = typed.IsNull() ? 0 : static_cast<int>(typed.GetRaw() / 10000);
  switch (CheckJpkMenuChoice(request_, correction_->isChecked(), kind, number)) {
    case JpkMenuFocus::Accepted:
      return true;
    case JpkMenuFocus::KindList:
      kinds_->setFocus();
      break;
    case JpkMenuFocus::NumberEdit:
      number_->setFocus();
      break;
    case JpkMenuFocus::CorrectionBox:
      correction_->setFocus();
      break;
    case JpkMenuFocus::Stay:
      break;
  }
  return false;
}

JpkMsgBoxDlg::JpkMsgBoxDlg(const std::string& text, const std::string& checkText, QWidget* parent)
    : Base0Dlg(kTemplateId, parent), text_(text), checkText_(checkText) {
  setWindowTitle(QStringLiteral("JPK_VAT"));
}

void JpkMsgBoxDlg::CreateControls() {
  auto* box = new QVBoxLayout(Body());
  auto* band = new QWidget(Body());
  WhiteGround(band);
  auto* bandRow = new QHBoxLayout(band);
  auto* icon = new QLabel(band);
  SetCtrlId(icon, 6187);
  icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(32, 32));
  icon->setAlignment(Qt::AlignTop);
  WhiteGround(icon);
  auto* text = new QLabel(Q(text_), band);
  SetCtrlId(text, 6184);
  text->setWordWrap(true);
  text->setMinimumWidth(360);
  WhiteGround(text);
  bandRow->addWidget(icon);
  bandRow->addWidget(text, 1);
  box->addWidget(band);
  check_ = new QCheckBox(
      Q(checkText_.empty()
            ? "Tak samo, ale już bez pytania, uzupełnij inne dokumenty sprzedaży bez NIP"
            : checkText_),
      Body());
  SetCtrlId(check_, 4543);
  box->addWidget(check_);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  auto* go = new QPushButton(QStringLiteral("&Kontynuuj"), Body());
  SetCtrlId(go, IDOK);
  go->setDefault(true);
  auto* stop = new QPushButton(QStringLiteral("Przerwij"), Body());
  SetCtrlId(stop, IDCANCEL);
  buttons->addWidget(go);
  buttons->addWidget(stop);
  box->addLayout(buttons);
  connect(go, &QPushButton::clicked, this, [this] { OnCommand(IDOK); });
  connect(stop, &QPushButton::clicked, this, [this] { OnCommand(IDCANCEL); });
}

bool JpkMsgBoxDlg::DoDataExchange(bool save) {
  if (save) checked_ = check_->isChecked();
  return true;
}

void InstallJpkUi() {
  InstallJpkServices();
  InstallJpkWriterSeams();
  SetJpkMenuRunner([](JpkMenuRequest& request) {
    JpkMenuDlg dlg(request, GetMainWindow());
    return dlg.DoModal() == IDOK;
  });
  SetJpkMsgBoxHandler([](std::string_view text, std::string_view checkText) {
    JpkMsgBoxDlg dlg(std::string(text), std::string(checkText), GetMainWindow());
    JpkMsgBoxAnswer answer;
    answer.button = dlg.DoModal();
    answer.checked = dlg.Checked();
    return answer;
  });
  SetJpkSaveChooser([](const std::string& proposedName, const std::string& filter,
                       const std::string& folder) -> std::optional<std::string> {
    // "JPK_FA (*.xml)|*.xml||" in the form Qt reads.
    const QString pattern = Q(filter.substr(0, filter.find('|')));
    QFileDialog dialog(GetMainWindow(), QString(), Q(folder), pattern);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("xml"));
    dialog.selectFile(Q(proposedName));
    if (RunModalDialog(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
      return std::nullopt;
    return QFileInfo(dialog.selectedFiles().front()).absoluteFilePath().toStdString();
  });
}
