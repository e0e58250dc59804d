/*
 * Builds the shared frame of the information dialogs and moves its data between the Qt controls
 * and the header of the derived dialog's model. The derived dialog calls CreateHead, CreateList
 * and CreateFoot to lay out the body, and OnInitDialog then finds the labels by control id and
 * fills them. DoDataExchange carries the filler's fields and the office both ways, so h_ is up to
 * date only after a saving exchange. Printing and the focus after a refused build go through here
 * too, and the two drawing helpers at the end serve the list painters.
 */
#include "vatdeclarations/ui/info/infoformdlg.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include "baseui/ui/controls/datecombo.h"
#include "baseui/ui/controls/staticctrls.h"
#include "baseui/ui/dialogs/ctrlid.h"
#include "baseui/ui/helpers/menuresources.h"
#include "baseui/ui/helpers/qtext.h"
#include "edeclarations/kit/edekkit.h"
#include "vatdeclarations/ui/info/inforowlist.h"

namespace {

// The ten address values have no constants: they take the ids 4326 to 4335, in the order of the
// labels in CreateHead.
constexpr int kNip = 4322;
constexpr int kIdentityLabel = 4324;
constexpr int kIdentity = 4325;
constexpr int kStatement = 4321;
constexpr int kFirstName = 4904;
constexpr int kSurname = 4905;
constexpr int kPhone = 4906;
constexpr int kDate = 4907;
constexpr int kOffice = 4323;

// QLineEdit applies the length to text set by the program as well as to typed text.
QLineEdit* LimitedEdit(QWidget* parent, int id, int length) {
  auto* e = new QLineEdit(parent);
  SetCtrlId(e, id);
  e->setMaxLength(length);
  return e;
}

}  // namespace

// Only the reference is kept here. In InfoFormDlgOf the header lies in the form member, which is
// constructed after this base, so nothing may be read from it yet.
InfoFormDlg::InfoFormDlg(unsigned templateId, bool edekCommands, InfoHeader& header,
                         QWidget* parent)
    : EdekDlg(templateId, kBarHelp | kBarPrint | (edekCommands ? kBarEdek : 0u), parent),
      h_(header),
      edekCommands_(edekCommands) {}

InfoFormDlg::~InfoFormDlg() = default;

InfoRowList* InfoFormDlg::List(int id) const { return FindCtrlAs<InfoRowList>(this, id); }

// Without the address the function returns early and address_ stays null, which is how
// OnInitDialog knows that there are no address labels to fill.
void InfoFormDlg::CreateHead(QVBoxLayout* box, bool withAddress) {
  box->addWidget(CreateOfficeControls(Body()));
  auto* who = new QGridLayout;
  who->addWidget(new Label(QStringLiteral("NIP"), true, Body()), 0, 0);
  auto* nip = new QLabel(Body());
  SetCtrlId(nip, kNip);
  QFont bold = nip->font();
  bold.setBold(true);
  nip->setFont(bold);
  who->addWidget(nip, 1, 0);
  auto* label = new Label(QString(), true, Body());
  SetCtrlId(label, kIdentityLabel);
  who->addWidget(label, 0, 1);
  auto* identity = new QLabel(Body());
  SetCtrlId(identity, kIdentity);
  identity->setFont(bold);
  who->addWidget(identity, 1, 1);
  who->setColumnStretch(1, 1);
  box->addLayout(who);
  if (!withAddress) return;
  address_ = new QGridLayout;
  const char* labels[10] = {"Kod kraju", "Województwo", "Powiat",      "Gmina",        "Ulica",
                            "Nr domu",   "Nr lokalu",   "Miejscowość", "Kod pocztowy", "Poczta"};
  // Five columns of caption and value pairs: i = 7 gives column 2, the caption in grid row 2, the
  // value in row 3 and the id 4333. The order must match the texts in OnInitDialog.
  for (int i = 0; i < 10; ++i) {
    address_->addWidget(new Label(QString::fromUtf8(labels[i]), true, Body()), (i / 5) * 2, i % 5);
    auto* value = new QLabel(Body());
    SetCtrlId(value, 4326 + i);
    address_->addWidget(value, (i / 5) * 2 + 1, i % 5);
  }
  box->addLayout(address_);
}

// A counterId of 0 means no counter. The list is added with stretch 1, so it takes the spare
// height of the box.
InfoRowList* InfoFormDlg::CreateList(QVBoxLayout* box, int id, const QString& caption,
                                     int counterId) {
  auto* head = new QHBoxLayout;
  auto* title = new SectTitle2(caption, Body());
  head->addWidget(title);
  head->addStretch(1);
  if (counterId) {
    auto* counter = new QLabel(Body());
    SetCtrlId(counter, counterId);
    head->addWidget(counter);
  }
  box->addLayout(head);
  auto* list = new InfoRowList(Body());
  SetCtrlId(list, id);
  title->setBuddy(list);
  box->addWidget(list, 1);
  return list;
}

// Must have run before any data exchange, which uses the four field pointers without testing them.
void InfoFormDlg::CreateFoot(QVBoxLayout* box, bool legend, int phoneLength) {
  if (legend) {
    auto* row = new QHBoxLayout;
    // The same triangle the lists draw, as a glyph in the text colour of the scheme.
    auto* mark = new QLabel(QStringLiteral("\u25B2"), Body());
    row->addWidget(mark);
    row->addWidget(new Label(QStringLiteral("- transakcje trójstronne"), true, Body()));
    row->addStretch(1);
    box->addLayout(row);
  }
  auto* filler = new QGridLayout;
  firstName_ = LimitedEdit(Body(), kFirstName, 15);
  surname_ = LimitedEdit(Body(), kSurname, 30);
  phone_ = LimitedEdit(Body(), kPhone, phoneLength);
  date_ = new CDateCombo(Body());
  SetCtrlId(date_, kDate);
  const QString labels[4] = {QStringLiteral("&Imię"), QStringLiteral("Na&zwisko"),
                             QStringLiteral("&Telefon"), QStringLiteral("Data")};
  QWidget* fields[4] = {firstName_, surname_, phone_, date_};
  for (int i = 0; i < 4; ++i) {
    auto* l = new Label(labels[i], true, Body());
    l->setBuddy(fields[i]);
    filler->addWidget(l, 0, i);
    filler->addWidget(fields[i], 1, i);
    // The date is left out, as it is a combo box and reports its changes through the connection
    // below.
    if (i < 3) WatchChanges(fields[i]);
  }
  connect(date_, &QComboBox::editTextChanged, this, [this] { m_modified = true; });
  filler->setColumnStretch(1, 1);
  box->addLayout(filler);
  auto* statement = new QLabel(Body());
  SetCtrlId(statement, kStatement);
  statement->setWordWrap(true);
  ApplyStaticLook(statement, StaticKind::SmallText);
  box->addWidget(statement);
}

// The office goes into the base's members before the base initialises. The labels come next, and
// the editable fields are filled last through UpdateData.
bool InfoFormDlg::OnInitDialog() {
  m_officeCode = h_.officeCode;
  m_officeName = h_.officeName;
  // A reference already set by MarkStored is kept; the header's one only fills an empty member.
  if (!h_.refNo.empty() && m_refNo.empty()) m_refNo = h_.refNo;
  const bool result = EdekDlg::OnInitDialog();
  FindCtrlAs<QLabel>(this, kNip)->setText(Q(h_.taxpayer.nip));
  FindCtrlAs<QLabel>(this, kIdentityLabel)->setText(Q(IdentityLabel()));
  FindCtrlAs<QLabel>(this, kIdentity)->setText(Q(IdentityLine()));
  FindCtrlAs<QLabel>(this, kStatement)->setText(Q(StatementText()));
  if (address_) {
    std::string country;
    const XmlAddress a = PrintedAddress(h_, country);
    const std::string texts[10] = {a.country, a.voivodeship, a.county,   a.commune,
                                   a.street,  a.house,       a.flat,     a.locality,
                                   a.postalCode, a.postOffice.value_or("")};
    for (int i = 0; i < 10; ++i) FindCtrlAs<QLabel>(this, 4326 + i)->setText(Q(texts[i]));
  }
  setWindowTitle(Q(Caption()));
  UpdateData(false);
  // A new document counts as modified even if the user types nothing.
  if (h_.isNew) m_modified = true;
  return result;
}

bool InfoFormDlg::DoDataExchange(bool save) {
  if (save) {
    h_.officeCode = m_officeCode;
    h_.officeName = m_officeName;
    h_.refNo = m_refNo;
    h_.firstName = S(firstName_->text());
    h_.surname = S(surname_->text());
    h_.phone = S(phone_->text());
    // An invalid or unfinished date is stored as 0, so the exchange itself never fails on it.
    h_.fillDate = date_->IsValid() ? date_->GetDate().ToPacked() : 0;
    return true;
  }
  firstName_->setText(Q(h_.firstName));
  surname_->setText(Q(h_.surname));
  phone_->setText(Q(h_.phone));
  date_->SetDate(CDate(h_.fillDate));
  return true;
}

EdekTarget InfoFormDlg::GetTarget() const { return Target(); }

// Part -2 means the office, and 0 to 2 index listIds, so part 1 with row 4 selects row 4 of the
// second list. Other values, such as the -1 that BuildEuDocument starts with, leave the focus
// alone. The caller must supply three ids.
void InfoFormDlg::FocusRefused(int part, std::size_t row, const int* listIds) {
  if (part == -2) {
    if (QWidget* office = FindCtrl(this, kOffice)) office->setFocus();
    return;
  }
  if (part < 0 || part > 2) return;
  if (InfoRowList* list = List(listIds[part])) {
    list->SetCurrentRow(static_cast<int>(row));
    list->setFocus();
  }
}

// The print menu has to be attached first, as the entry is then looked up in it and taken out.
void InfoFormDlg::UseInfoMenus(bool printedForms, bool authData) {
  if (printedForms) {
    UsePrintMenu();
    if (QMenu* print = GetCmdBar().GetPrintMenu())
      if (QAction* outside = FindMenuCommand(print, edekcmd::kPrintFormsProgram))
        print->removeAction(outside);
  }
  if (edekCommands_) UseEdekMenu(authData);
}

// Exactly one callback runs, and only if UpdateData accepts the fields. A refused exchange still
// returns true, because the command was recognised and the caller must not pass it on.
bool InfoFormDlg::HandlePrint(int id, const std::function<void()>& drawn,
                              const std::function<void(int)>& printed) {
  const bool forms = id == edekcmd::kPrintPositions || id == edekcmd::kPrintOnBlankForm ||
                     id == edekcmd::kPrintFilledPdf;
  if (id != 21 && !forms) return false;
  if (UpdateData(true)) {
    if (forms)
      printed(id);
    else
      drawn();
  }
  return true;
}

// The shape stays a pixel inside the square: side 10 at (0, 0) gives the corners (5, 1), (9, 9)
// and (1, 9). The painter's state is restored for the caller's further drawing.
void DrawTriangularMark(QPainter& painter, const QPoint& at, int side, const QColor& colour) {
  QPainterPath path;
  path.moveTo(at.x() + side / 2.0, at.y() + 1);
  path.lineTo(at.x() + side - 1, at.y() + side - 1);
  path.lineTo(at.x() + 1, at.y() + side - 1);
  path.closeSubpath();
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(colour);
  painter.drawPath(path);
  painter.restore();
}

// Two strokes meet a third of the way across, at the bottom. A 16 by 16 box at (0, 0) shrinks to
// 2..14, and the mark runs (2, 8), (6, 14), (14, 2).
void DrawCheckMark(QPainter& painter, const QRect& box, const QColor& colour) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  QPen pen(colour);
  pen.setWidthF(2);
  painter.setPen(pen);
  const QRectF r = QRectF(box).adjusted(2, 2, -2, -2);
  painter.drawLine(QPointF(r.left(), r.center().y()), QPointF(r.left() + r.width() / 3, r.bottom()));
  painter.drawLine(QPointF(r.left() + r.width() / 3, r.bottom()), QPointF(r.right(), r.top()));
  painter.restore();
}
