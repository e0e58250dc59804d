/*
 * Keeps the typed characters in data_, apart from the mask, and joins the two when the text is
 * displayed. The caret and the position arguments count mask characters, literals included, while
 * data_ has entries for input positions only; DataIndex translates between them. data_ may be
 * shorter than inputs_, the missing tail standing for blanks, but is not left longer.
 */
#include "base/text/formtext.h"

#include "base/text/utf8.h"
#include "platform/win/collate.h"

CFormText::CFormText(std::string_view mask) { SetMask(mask); }

// Data already entered stay and are matched to the new input positions by order; the caret is left
// where it was.
void CFormText::SetMask(std::string_view mask) {
  mask_ = ToCodePoints(mask);
  inputs_ = 0;
  for (char32_t c : mask_)
    if (IsMaskLetter(c)) ++inputs_;
  if (static_cast<int>(data_.size()) > inputs_) data_.resize(static_cast<std::size_t>(inputs_));
}

bool CFormText::IsMaskLetter(char32_t letter) {
  switch (letter) {
    case U'9':
    case U'a':
    case U'n':
    case U'x':
    case U'A':
    case U'N':
    case U'X':
      return true;
    default:
      return false;
  }
}

bool CFormText::IsInputPos(int pos) const {
  return pos >= 0 && pos < MaskLength() && IsMaskLetter(mask_[static_cast<std::size_t>(pos)]);
}

bool CFormText::Accepts(char32_t letter, char32_t ch) {
  switch (letter) {
    case U'9':
      return IsDigitAscii(ch) || ch == U' ';
    case U'a':
    case U'A':
      return IsLetterPl(ch) || ch == U' ';
    case U'n':
    case U'N':
      return IsLetterOrDigitPl(ch) || ch == U' ';
    case U'x':
    case U'X':
      return true;
    default:
      return false;
  }
}

// The upper-case form is taken only when it is a single character, as one input position holds
// exactly one.
char32_t CFormText::Stored(char32_t letter, char32_t ch) {
  if (letter != U'A' && letter != U'N' && letter != U'X') return ch;
  const std::u32string upper = ToCodePoints(platform::win::ToUpperPl(FromCodePoint(ch)));
  return upper.size() == 1 ? upper[0] : ch;
}

// The characters are not checked against the mask letters here; upper case is applied later, by
// Display.
void CFormText::SetData(std::string_view text) {
  data_ = ToCodePoints(text);
  if (static_cast<int>(data_.size()) > inputs_) data_.resize(static_cast<std::size_t>(inputs_));
}

std::string CFormText::GetData() const {
  std::u32string out = data_;
  if (static_cast<int>(out.size()) < inputs_)
    out.append(static_cast<std::size_t>(inputs_) - out.size(), U' ');
  return FromCodePoints(out);
}

void CFormText::ClearData() {
  data_.clear();
  caret_ = NextInputPos(0);
}

// Not const: the upper-cased characters and the padding are written back to data_, so GetData
// afterwards returns what was shown.
std::string CFormText::Display() {
  std::u32string out;
  std::size_t next = 0;
  for (char32_t letter : mask_) {
    if (!IsMaskLetter(letter)) {
      out.push_back(letter);
      continue;
    }
    if (next < data_.size()) {
      data_[next] = Stored(letter, data_[next]);
      out.push_back(data_[next]);
    } else {
      data_.push_back(U' ');
      out.push_back(U' ');
    }
    ++next;
  }
  return FromCodePoints(out);
}

int CFormText::NextInputPos(int pos) const {
  if (pos < 0) pos = 0;
  while (pos < MaskLength() && !IsInputPos(pos)) ++pos;
  return pos;
}

int CFormText::PrevInputPos(int pos) const {
  if (pos >= MaskLength()) pos = MaskLength() - 1;
  while (pos >= 0 && !IsInputPos(pos)) --pos;
  return pos;
}

// Counts the input positions before pos: in "99-999" position 4 has 0, 1 and 3 before it, so its
// index is 3.
int CFormText::DataIndex(int pos) const {
  int index = 0;
  for (int i = 0; i < pos && i < MaskLength(); ++i)
    if (IsInputPos(i)) ++index;
  return index;
}

// pos must be an input position, as its mask letter decides the stored form. Data that end earlier
// are first filled with blanks up to the index.
void CFormText::PutAt(int pos, char32_t ch) {
  const auto index = static_cast<std::size_t>(DataIndex(pos));
  if (data_.size() <= index) data_.resize(index + 1, U' ');
  data_[index] = Stored(mask_[static_cast<std::size_t>(pos)], ch);
}

CFormText::TypeResult CFormText::TypeChar(char32_t ch) {
  if (caret_ >= MaskLength()) return TypeResult::Beep;
  if (!IsInputPos(caret_)) return TypeResult::Dropped;
  if (!Accepts(mask_[static_cast<std::size_t>(caret_)], ch)) return TypeResult::Beep;
  PutAt(caret_, ch);
  // Steps over literals: in "99-999" a digit typed at 1 moves the caret to 3. After the last input
  // position it becomes the mask length, where the next character beeps.
  caret_ = NextInputPos(caret_ + 1);
  return TypeResult::Typed;
}

void CFormText::Backspace() {
  // With no input position before the caret, neither the caret nor the data change.
  const int pos = PrevInputPos(caret_ - 1);
  if (pos < 0) return;
  caret_ = pos;
  Delete();
}

void CFormText::Delete() {
  if (!IsInputPos(caret_)) return;
  PutAt(caret_, U' ');
}
