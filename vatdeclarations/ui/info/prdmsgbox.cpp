#include "vatdeclarations/ui/info/prdmsgbox.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "base/msgbox/msgbox.h"
#include "baseui/ui/dialogs/ctrlid.h"

namespace {
constexpr int kText = 6184;
constexpr int kMonthly = 6185;
constexpr int kQuarterly = 6186;
}  // namespace

PrdMsgBox::PrdMsgBox(const QString& text, bool monthlyDefault, QWidget* parent)
    : Base0Dlg(1022, parent), text_(text), monthlyDefault_(monthlyDefault) {
  setWindowTitle(QStringLiteral("Wybór okresu VAT-UE"));
}

void PrdMsgBox::CreateControls() {
  auto* box = new QVBoxLayout(Body());
  // The reason on a white band, as a message box shows its text.
  auto* band = new QWidget(Body());
  band->setAutoFillBackground(true);
  QPalette white = band->palette();
  white.setColor(QPalette::Window, white.color(QPalette::Base));
  band->setPalette(white);
  auto* top = new QHBoxLayout(band);
  auto* info = new QLabel(band);
  SetCtrlId(info, 6187);
  info->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(32, 32));
  top->addWidget(info, 0, Qt::AlignTop);
  auto* text = new QLabel(text_, band);
  SetCtrlId(text, kText);
  text->setWordWrap(true);
  text->setMinimumWidth(text->fontMetrics().averageCharWidth() * 60);
  top->addWidget(text, 1);
  box->addWidget(band);
  auto* ask = new QHBoxLayout;
  auto* question = new QLabel(Body());
  SetCtrlId(question, 6188);
  question->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxQuestion).pixmap(32, 32));
  ask->addWidget(question);
  ask->addWidget(new QLabel(QStringLiteral("Za jaki okres sporządzić VAT-UE?"), Body()), 1);
  box->addLayout(ask);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  const std::pair<int, QString> defs[3] = {{kMonthly, QStringLiteral("&Miesięczny")},
                                           {kQuarterly, QStringLiteral("&Kwartalny")},
                                           {IDCANCEL, QStringLiteral("Anuluj")}};
  for (const auto& [id, label] : defs) {
    auto* b = new QPushButton(label, Body());
    SetCtrlId(b, id);
    b->setAutoDefault(false);
    const int result = id == kMonthly ? 6 : id == kQuarterly ? 7 : IDCANCEL;
    connect(b, &QPushButton::clicked, this, [this, result] { EndDialog(result); });
    buttons->addWidget(b);
  }
  box->addLayout(buttons);
}

bool PrdMsgBox::OnInitDialog() {
  Base0Dlg::OnInitDialog();
  auto* focus = FindCtrlAs<QPushButton>(this, monthlyDefault_ ? kMonthly : kQuarterly);
  focus->setDefault(true);
  focus->setFocus();
  return false;
}
