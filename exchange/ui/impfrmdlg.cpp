#include "exchange/ui/impfrmdlg.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <algorithm>
#include <filesystem>

#include "base/app/appfiles.h"
#include "base/msgbox/msgbox.h"
#include "base/settings/machineini.h"
#include "base/text/identifiers.h"
#include "baseui/display/displaysettings.h"
#include "baseui/ui/browser/browserseams.h"
#include "baseui/ui/controls/basecombo.h"
#include "baseui/ui/dialogs/ctrlid.h"
#include "baseui/ui/helpers/qtext.h"
#include "platform/win/profile.h"

namespace {

constexpr int kKeyRole = Qt::UserRole + 1;
constexpr int kNameRole = Qt::UserRole + 2;

// The two columns of the list: the NIP digits and the shown name, with the
// separator between them, in both colour schemes.
class ObjectDelegate : public QStyledItemDelegate {
 public:
  ObjectDelegate(int unitWidth, QObject* parent) : QStyledItemDelegate(parent), w_(unitWidth) {}

  void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    Paint(*p, option.rect, option.state & (QStyle::State_Selected | QStyle::State_HasFocus),
          index.data(kKeyRole).toString(), index.data(kNameRole).toString(), option.palette);
  }
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    return {QStyledItemDelegate::sizeHint(option, index).width(), option.fontMetrics.height() + 3};
  }

  void Paint(QPainter& p, const QRect& r, bool selected, const QString& key, const QString& name,
             const QPalette& palette) const {
    const bool dark = GetColorScheme() == 2;
    QColor back = dark ? QColor(0x20, 0x20, 0x20) : palette.color(QPalette::Base);
    QColor text = dark ? QColor(Qt::white) : palette.color(QPalette::Text);
    if (selected) {
      back = palette.color(QPalette::Highlight);
      text = palette.color(QPalette::HighlightedText);
    }
    p.save();
    p.fillRect(r, back);
    const int separator = r.left() + (w_ + w_ * 11 / 10) / 2;
    p.setPen(dark ? QColor(0x50, 0x50, 0x50) : palette.color(QPalette::Dark));
    p.drawLine(separator, r.top(), separator, r.bottom());
    p.setPen(text);
    const QRect first(r.left() + w_ / 20, r.top(), w_ - w_ / 20, r.height());
    const QRect second(r.left() + (w_ * 11 + 5) / 10, r.top(), r.width(), r.height());
    p.drawText(first, Qt::AlignLeft | Qt::AlignVCenter, key);
    QString shown = name;
    shown.replace(QLatin1Char('\t'), QLatin1Char(' '));
    p.drawText(second, Qt::AlignLeft | Qt::AlignVCenter, shown);
    p.restore();
  }

 private:
  int w_;
};

// The selection field drawn like the items.
class ObjectCombo : public DropList {
 public:
  explicit ObjectCombo(QWidget* parent) : DropList(parent) {}
  ObjectDelegate* delegate = nullptr;

 protected:
  void paintEvent(QPaintEvent* event) override {
    if (!delegate) return DropList::paintEvent(event);
    QPainter p(this);
    const QRect r = rect().adjusted(2, 2, -20, -2);
    const int i = currentIndex();
    delegate->Paint(p, r, hasFocus() && i >= 0, i >= 0 ? itemData(i, kKeyRole).toString() : QString(),
                    i >= 0 ? itemData(i, kNameRole).toString() : QString(), palette());
  }
};

}  // namespace

ImpFrmDlg::ImpFrmDlg(int kind, const std::string& presetNip, QWidget* parent)
    : BaseDlg(kTemplateId, kBarConfirmMask | kBarHelp, parent), kind_(kind), preset_(DigitsOnly(presetNip)) {}

void ImpFrmDlg::CreateControls() {
  setWindowTitle(QStringLiteral("Import bazy danych firmy"));
  auto* grid = new QGridLayout(Body());
  grid->addWidget(new QLabel(QStringLiteral("Wybierz plik do zaimportowania:"), Body()), 0, 0, 1, 3);
  grid->addWidget(new QLabel(QStringLiteral("Ścieżka"), Body()), 1, 0);
  pathLabel_ = new QLabel(Body());
  pathLabel_->setMinimumWidth(360);
  pathLabel_->setFrameShape(QFrame::StyledPanel);
  SetCtrlId(pathLabel_, kPath);
  grid->addWidget(pathLabel_, 1, 1);
  auto* browse = new QPushButton(QStringLiteral("&..."), Body());
  browse->setAutoDefault(false);
  SetCtrlId(browse, kBrowse);
  grid->addWidget(browse, 1, 2);
  connect(browse, &QPushButton::clicked, this, [this] { OnBrowse(); });
  auto row = [&](int r, const char* caption, int id) {
    grid->addWidget(new QLabel(QString::fromUtf8(caption), Body()), r, 0);
    auto* value = new QLabel(Body());
    value->setFrameShape(QFrame::StyledPanel);
    SetCtrlId(value, id);
    grid->addWidget(value, r, 1, 1, 2);
    return value;
  };
  created_ = row(2, "Data utworzenia", kCreated);
  creator_ = row(3, "Kto utworzył", kCreator);
  engine_ = row(4, "Wyeksportowano z", kEngine);
  caption_ = new QLabel(QStringLiteral("&Wybierz firmę (NIP, nazwa skrócona):"), Body());
  SetCtrlId(caption_, kListCaption);
  grid->addWidget(caption_, 5, 0, 1, 3);
  auto* combo = new ObjectCombo(Body());
  list_ = combo;
  SetCtrlId(list_, kList);
  caption_->setBuddy(list_);
  grid->addWidget(list_, 6, 0, 1, 3);
  // 41 dialog units as designed, widened where this font's ten digits need more.
  const int w = std::max(fontMetrics().averageCharWidth() * 41 / 4,
                         fontMetrics().horizontalAdvance(QStringLiteral("0000000000")) * 21 / 20 + 4);
  combo->delegate = new ObjectDelegate(w, list_);
  list_->setItemDelegate(combo->delegate);
}

bool ImpFrmDlg::OnInitDialog() {
  path = GetMachineIniString("Export", kind_ == kdx::kOneFirm ? "frm" : "wsl", "");
  BaseDlg::OnInitDialog();
  if (kind_ == kdx::kOneOwner) {
    setWindowTitle(QStringLiteral("Import bazy danych właściciela"));
    caption_->setText(QStringLiteral("&Wybierz właściciela (NIP, nazwisko i imię):"));
  }
  ShowPath();
  LoadArchive();
  EnableCommand(kCmdOk, version != 0);
  return !list_->isEnabled();
}

void ImpFrmDlg::ShowPath() {
  pathLabel_->setText(fontMetrics().elidedText(Q(path), Qt::ElideMiddle, pathLabel_->width()));
  pathLabel_->setToolTip(Q(path));
}

void ImpFrmDlg::LoadArchive() {
  list_->setEnabled(false);
  list_->clear();
  objects_.clear();
  otherDatabase = true;
  sourceSeed = 0;
  version = 0;
  sealed = false;
  utf8 = false;
  created_->clear();
  creator_->clear();
  engine_->clear();
  std::error_code ec;
  if (path.empty() || !std::filesystem::is_regular_file(path, ec)) return;
  kdx::TransferLabel label;
  if (!kdx::ReadArchiveLabel(label, path)) return;
  if (const std::string refusal = kdx::LabelRefusal(label, kind_); !refusal.empty()) {
    MsgBox(refusal, MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  version = label.version;
  sealed = label.sealed;
  utf8 = label.utf8;
  if (!label.databaseId.empty()) {
    sourceSeed = label.SourceSeed();
    const std::string own = platform::win::GetPrivateProfileString(
        "database", "id", "", (std::filesystem::path(GetDataFolder()) / "database.ini").string());
    otherDatabase = own != label.databaseId;
  }
  created_->setText(Q(label.created));
  creator_->setText(Q(label.creator));
  engine_->setText(Q(label.EngineDisplayName()));
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const kdx::ObjectListStatus status = kdx::ReadArchiveObjects(path, kind_, version, objects_);
  QApplication::restoreOverrideCursor();
  const char* plural = kind_ == kdx::kOneFirm ? "firm" : "właścicieli";
  if (status == kdx::ObjectListStatus::Missing) {
    MsgBox(std::string("Wskazany plik nie zawiera ") + plural);
    return;
  }
  if (status == kdx::ObjectListStatus::Unreadable) {
    objects_.clear();
    MsgBox(std::string("Błąd odczytu listy ") + plural);
    return;
  }
  for (const kdx::ArchiveObject& object : objects_) {
    list_->addItem(QString());
    const int i = list_->count() - 1;
    list_->setItemData(i, Q(object.key), kKeyRole);
    list_->setItemData(i, Q(object.name), kNameRole);
    QString shown = Q(object.name);
    shown.replace(QLatin1Char('\t'), QLatin1Char(' '));
    list_->setItemData(i, Q(object.key) + QLatin1Char(' ') + shown, Qt::AccessibleTextRole);
  }
  list_->setCurrentIndex(kdx::PresetSelection(objects_, preset_));
  if (objects_.size() > 1) {
    list_->setEnabled(true);
    list_->setFocus();
  }
}

void ImpFrmDlg::OnBrowse() {
  const std::optional<std::string> chosen =
      AskOpenFileName(this, path.empty() ? std::string("*.kdx") : path, "Eksport baz danych (*.kdx) |*.kdx||");
  if (!chosen) return;
  path = *chosen;
  ShowPath();
  LoadArchive();
  EnableCommand(kCmdOk, version != 0);
}

void ImpFrmDlg::OnOK() {
  const int i = list_->currentIndex();
  if (i < 0 || i >= static_cast<int>(objects_.size())) {
    if (list_->isEnabled()) list_->setFocus();
    MsgBox(kind_ == kdx::kOneFirm ? "Trzeba wybrać firmę" : "Trzeba wybrać właściciela");
    return;
  }
  const kdx::ArchiveObject& object = objects_[static_cast<std::size_t>(i)];
  if (!preset_.empty() && preset_ != object.key) {
    const std::string question =
        std::string(kind_ == kdx::kOneFirm ? "NIP importowanej firmy jest inny niż tej, która ma być nadpisana"
                                           : "NIP importowanego właściciela jest inny niż tego, który ma być "
                                             "nadpisany") +
        ".\nCzy mimo to kontynuować import - tj. nadpisać dane?";
    if (MsgBox(question, MB_YESNO | MB_ICONEXCLAMATION | MB_DEFBUTTON2) != IDYES) return;
  }
  chosenLine = object.line;
  BaseDlg::OnOK();
}

bool ShowImportDialog(bool firm, const std::string& presetNip, ChosenArchiveObject& chosen) {
  ImpFrmDlg dlg(firm ? kdx::kOneFirm : kdx::kOneOwner, presetNip);
  if (dlg.DoModal() != IDOK) return false;
  chosen.path = dlg.path;
  chosen.line = dlg.chosenLine;
  chosen.otherDatabase = dlg.otherDatabase;
  chosen.sourceSeed = dlg.sourceSeed;
  chosen.version = dlg.version;
  chosen.sealed = dlg.sealed;
  chosen.utf8 = dlg.utf8;
  return true;
}
