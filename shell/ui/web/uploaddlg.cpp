/*
 * Sends one document to the web portal: the user picks a produced file from the list or a file
 * from disk, describes it and confirms. ShowUploadDialog checks the right first and then runs the
 * dialog modally. CreateControls builds the fields and OnInitDialog fills them. OnEntryChosen and
 * OnChooseFile both set path, name and extension, and both copy path onto the file button. OnOK
 * gathers these with the description into an UploadJob, and the result of UploadDocument decides
 * whether the dialog closes.
 */
#include "shell/ui/web/uploaddlg.h"

#include <QDateTime>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QStyledItemDelegate>

#include "base/app/browser.h"
#include "base/msgbox/msgbox.h"
#include "baseui/ui/browser/browserseams.h"
#include "baseui/ui/controls/editbtn.h"
#include "baseui/ui/controls/ownerdraw.h"
#include "baseui/ui/controls/pushbtn.h"
#include "baseui/ui/dialogs/ctrlid.h"
#include "shell/web/producedfiles.h"
#include "shell/web/upload.h"

namespace {

// The row's position in the vector that ProducedFilesOf returned; OnEntryChosen uses it to find
// the file again.
constexpr int kEntryRole = Qt::UserRole;
// The time as ready text, formatted once when the row is added, so painting does no date work.
constexpr int kTimeRole = Qt::UserRole + 1;

// Title at the left, the time it was made ("%02d:%02d") at the right.
class MetaItemDelegate : public QStyledItemDelegate {
 public:
  explicit MetaItemDelegate(CMetaComboBox* combo) : QStyledItemDelegate(combo), combo_(combo) {}

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    const bool highlighted = option.state & (QStyle::State_Selected | QStyle::State_HasFocus);
    QColor background, text;
    OwnerDrawnRowColors(option, highlighted, background, text);
    painter->save();
    painter->fillRect(option.rect, background);
    // MarginUnit is the width of 4 horizontal dialog units, so a quarter of it is one unit. A
    // margin unit of 8 pixels gives an inset of 2; the initial 6 gives 1, as the division drops
    // the rest.
    const int inset = combo_->MarginUnit() / 4;
    const QRect r = option.rect.adjusted(inset, 0, -inset, 0);
    painter->setClipRect(r);
    painter->setPen(text);
    const QString time = index.data(kTimeRole).toString();
    painter->drawText(r, Qt::AlignRight | Qt::AlignVCenter, time);
    // The two spaces are measured with the time to leave a gap. The title's rectangle ends before
    // that gap, so a long title is cut there and does not run under the time.
    const int timeWidth = option.fontMetrics.horizontalAdvance(time + QStringLiteral("  "));
    painter->drawText(r.adjusted(0, 0, -timeWidth, 0), Qt::AlignLeft | Qt::AlignVCenter,
                      index.data(Qt::DisplayRole).toString());
    painter->restore();
  }

  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const QSize base = QStyledItemDelegate::sizeHint(option, index);
    // The base size covers only the title, so room for a gap and a five-character time is added;
    // without it the longest title would lose its end.
    return QSize(base.width() + option.fontMetrics.horizontalAdvance(QStringLiteral("  00:00")),
                 base.height());
  }

 private:
  CMetaComboBox* combo_;
};

}  // namespace

CMetaComboBox::CMetaComboBox(QWidget* parent) : ComboBox(parent) {
  // The combo is the delegate's parent because setItemDelegate takes no ownership; the delegate
  // goes with the combo, on which its combo_ pointer depends.
  setItemDelegate(new MetaItemDelegate(this));
  // Enter in the edit field must not add the typed text as a row: such a row would carry neither a
  // list position nor a time.
  setInsertPolicy(QComboBox::NoInsert);
}

CUploadDlg::CUploadDlg(std::uint8_t kind, std::int32_t subjectId, const std::string& nip,
                       QWidget* parent)
    : BaseDlg(kTemplateId, kBarConfirmMask | kBarHelp, parent),
      kind_(kind),
      subjectId_(subjectId),
      nip_(nip) {
  setWindowTitle(QStringLiteral("Załaduj dokument do Witryny"));
}

void CUploadDlg::CreateControls() {
  const DialogUnits du = DialogUnits::Of(font());
  auto* grid = new QGridLayout(Body());
  description_ = new CMetaComboBox(Body());
  SetCtrlId(description_, 5004);
  // lineEdit() is null for a combo box that is not editable, so the box must be editable by this
  // point. The limit keeps a typed description within the length of a produced title.
  description_->lineEdit()->setMaxLength(static_cast<int>(kMaxProducedTitle));
  description_->setMinimumWidth(du.X(240));
  file_ = new EditBtn(Body());
  SetCtrlId(file_, 5005);
  auto* open = new PushBtn(QStringLiteral("&Otwórz"), Body());
  SetCtrlId(open, 5006);
  auto* descrLabel = new QLabel(QStringLiteral("Opi&s:"), Body());
  descrLabel->setBuddy(description_);
  auto* fileLabel = new QLabel(QStringLiteral("&Plik:"), Body());
  fileLabel->setBuddy(file_);
  grid->addWidget(descrLabel, 0, 0);
  grid->addWidget(description_, 0, 1, 1, 2);
  grid->addWidget(fileLabel, 1, 0);
  grid->addWidget(file_, 1, 1);
  grid->addWidget(open, 1, 2);
  grid->setColumnStretch(1, 1);
  // activated comes only from a choice made by the user, not from setCurrentIndex, which is why
  // OnInitDialog calls OnEntryChosen itself for the first row.
  connect(description_, &QComboBox::activated, this, [this](int index) { OnEntryChosen(index); });
  connect(file_, &QPushButton::clicked, this, [this] { OnChooseFile(); });
  connect(open, &QPushButton::clicked, this, [this] { OnOpenFile(); });
}

bool CUploadDlg::OnInitDialog() {
  BaseDlg::OnInitDialog();
  description_->SetMarginUnit(DialogUnits::Of(font()).X(4));
  const std::vector<ProducedFile> files = ProducedFilesOf(kind_, subjectId_);
  for (std::size_t k = 0; k < files.size(); ++k) {
    const ProducedFile& f = files[k];
    description_->addItem(QString::fromStdString(f.title));
    const int row = description_->count() - 1;
    description_->setItemData(row, static_cast<int>(k), kEntryRole);
    description_->setItemData(
        row,
        QDateTime::fromSecsSinceEpoch(f.created).toLocalTime().toString(QStringLiteral("HH:mm")),
        kTimeRole);
  }
  // With produced files the first one is chosen at once, which also fills path, name and
  // extension. Without them no row is current, the description is empty and path keeps the value
  // it had before the dialog opened.
  if (!files.empty()) {
    description_->setCurrentIndex(0);
    OnEntryChosen(0);
  } else {
    description_->setCurrentIndex(-1);
    description_->setEditText(QString());
  }
  setWindowTitle(QStringLiteral("Załaduj dokument do Witryny (NIP ") +
                 QString::fromStdString(nip_) + QStringLiteral(")"));
  file_->setText(QString::fromStdString(path));
  description_->setFocus();
  // False goes with the focus set just above, as in the usual dialog convention: the default focus
  // is not wanted.
  return false;
}

void CUploadDlg::OnEntryChosen(int index) {
  const std::vector<ProducedFile> files = ProducedFilesOf(kind_, subjectId_);
  // Index -1 means no row. The stored position is then checked against the list just read again:
  // with 3 files, positions 0 to 2 are taken and anything else clears the description and the
  // path.
  const int entry = index >= 0 ? description_->itemData(index, kEntryRole).toInt() : -1;
  if (entry >= 0 && entry < static_cast<int>(files.size())) {
    const ProducedFile& f = files[static_cast<std::size_t>(entry)];
    description_->setEditText(QString::fromStdString(f.title));
    path = f.path;
    name = f.name;
    extension = f.extension;
  } else {
    description_->setEditText(QString());
    path.clear();
  }
  file_->setText(QString::fromStdString(path));
}

void CUploadDlg::OnChooseFile() {
  const std::optional<std::string> chosen =
      AskOpenFileName(this, path, "Wszystkie pliki (*.*) |*.*||");
  // A cancelled dialog leaves the earlier file and its name and extension as they were.
  if (!chosen) return;
  path = *chosen;
  // The name and extension the portal gets are those of the real file name.
  const QFileInfo info(QString::fromStdString(path));
  const QString file = info.fileName();
  // Only the last dot separates the extension: "raport.2024.pdf" gives the name "raport.2024" and
  // the extension "pdf". "README" has no dot, so it is the whole name and the extension is empty.
  const int dot = file.lastIndexOf(QLatin1Char('.'));
  name = (dot < 0 ? file : file.left(dot)).toStdString();
  extension = dot < 0 ? std::string() : file.mid(dot + 1).toStdString();
  file_->setText(QString::fromStdString(path));
  description_->setFocus();
}

void CUploadDlg::OnOpenFile() {
  const std::intptr_t result = OpenInBrowser(path);
  // Follows the ShellExecute convention: values above 32 mean success, and a value up to 32 is the
  // error code shown in the message.
  if (result > 32) return;
  MsgBox("Nie udało się uruchomić aplikacji do przeglądania plików " +
         QString::fromStdString(extension).toUpper().toStdString() + "\n(Błąd " +
         std::to_string(result) + ")");
}

void CUploadDlg::OnOK() {
  UploadJob job;
  job.kind = kind_;
  job.subjectId = subjectId_;
  job.nip = nip_;
  // The button's text stands for path here, so code that changes path must also set the text, as
  // the two choosing methods do.
  job.path = file_->text().toStdString();
  job.name = name;
  job.extension = extension;
  job.description = description_->currentText().toStdString();
  // Only Sent closes the dialog. A missing file or description moves the focus to its field, and
  // other results leave the dialog open with what was entered, so the user can try again.
  switch (UploadDocument(job)) {
    case UploadResult::Sent:
      EndDialog(IDOK);
      break;
    case UploadResult::NoFile:
      file_->setFocus();
      break;
    case UploadResult::NoDescription:
      description_->setFocus();
      break;
    default:
      break;
  }
}

void ShowUploadDialog(std::uint8_t kind, std::int32_t subjectId, const std::string& nip) {
  if (!HasUploadRight(kind, subjectId)) return;
  CUploadDlg dlg(kind, subjectId, nip);
  dlg.DoModal();
}
