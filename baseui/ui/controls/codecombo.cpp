/*
 * Fills a drop-down list from a dictionary and paints each row as code, line and text. The code is
 * the row's display text and the dictionary text its Qt::UserRole data, which the delegate and
 * GetComboSelection both rely on. Fill also sets the code column width that the delegate draws
 * with, so the dictionary and code have to be set before it runs.
 */
#include "baseui/ui/controls/codecombo.h"

#include <QAbstractItemView>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>

#include "base/dict/dict.h"
#include "baseui/display/displaysettings.h"
#include "baseui/ui/controls/ownerdraw.h"
#include "baseui/ui/dialogs/ctrlid.h"
#include "baseui/ui/display/dialogfont.h"
#include "baseui/ui/display/scheme.h"

namespace {

// A list row: the code, a line, and the text after the code column.
class CodeComboDelegate : public QStyledItemDelegate {
 public:
  explicit CodeComboDelegate(CodeCombo* combo) : QStyledItemDelegate(combo), combo_(combo) {}

  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override {
    return QSize(combo_->CodeColumnWidth(), QFontMetrics(option.font).height() + 3);
  }

  void paint(QPainter* p, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    QColor bk;
    QColor ink;
    OwnerDrawnRowColors(option, option.state & (QStyle::State_Selected | QStyle::State_HasFocus),
                        bk, ink);
    const QRect r = option.rect;
    const int margin = DialogUnits::Of(option.font).X(2);
    p->save();
    p->fillRect(r, bk);
    p->setPen(ink);
    p->drawText(r.adjusted(margin, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                index.data(Qt::DisplayRole).toString());
    // With a margin of 3 and a code column of 80 the line is at 86 and the text starts at 89.
    const int line = r.left() + margin + combo_->CodeColumnWidth() + margin;
    p->setPen(IsDarkScheme() ? scheme::kLineGrey : option.palette.color(QPalette::Dark));
    p->drawLine(line, r.top(), line, r.bottom());
    p->setPen(ink);
    p->drawText(r.adjusted(line - r.left() + margin, 0, 0, 0),
                Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                index.data(Qt::UserRole).toString());
    p->restore();
  }

 private:
  CodeCombo* combo_;
};

}  // namespace

CodeCombo::CodeCombo(QWidget* parent) : DropList(parent) {
  setItemDelegate(new CodeComboDelegate(this));
}

CodeCombo::~CodeCombo() = default;

bool CodeCombo::Attach(int ctrlId, QWidget* dialog) {
  auto* existing = qobject_cast<QComboBox*>(FindCtrl(dialog, ctrlId));
  if (!existing || !BaseCombo::Attach(existing)) return false;
  Fill();
  return true;
}

void CodeCombo::Fill() {
  // Keeps the rebuilding from being signalled as a change of selection.
  const QSignalBlocker block(this);
  clear();
  const QFontMetrics fm(font());
  const DialogUnits du = DialogUnits::Of(font());
  const int margin = du.X(2);
  const int scroll = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
  // At least as wide as the field leaves room for; a longer code widens it below.
  codeColumn_ = std::max(0, width() - 2 * margin - scroll);
  int widestText = 0;
  int selected = -1;
  if (dict_) {
    for (const DictEntry& e : dict_->Entries()) {
      const QString code = QString::fromStdString(e.code);
      const QString text = QString::fromStdString(e.text);
      codeColumn_ = std::max(codeColumn_, fm.horizontalAdvance(code));
      widestText = std::max(widestText, fm.horizontalAdvance(text));
      addItem(code, text);
      // The first row wins if the dictionary repeats the code.
      if (selected < 0 && e.code == code_) selected = count() - 1;
    }
  }
  if (selected < 0 && !code_.empty()) {
    addItem(QString::fromStdString(code_), QString());
    selected = count() - 1;
  }
  // Needed for -1 too, since Qt makes the first row added to an empty combo current.
  setCurrentIndex(selected);
  const int frame = 2 * style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this);
  // Three margins are used up by the row painting; the fourth is left free after the widest text.
  view()->setMinimumWidth(codeColumn_ + widestText + frame + 4 * margin + scroll);
}

void GetComboSelection(const QComboBox* combo, std::string& code, std::string& text) {
  // No combo counts as no selection.
  const int index = combo ? combo->currentIndex() : -1;
  if (index < 0) {
    code.clear();
    return;
  }
  code = combo->itemText(index).toStdString();
  text = combo->itemData(index).toString().toStdString();
}
