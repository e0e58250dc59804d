#pragma once

#include <string>
#include <string_view>

// The mask engine of a masked edit. A mask such as "99-999" is made of input
// positions (the mask letters below) and literals (every other character):
//   '9' a digit or a blank            'a' a letter or a blank
//   'n' a letter, a digit or a blank  'x' any character
//   'A', 'N', 'X' as 'a', 'n', 'x', stored in upper case.
// The data are the characters of the input positions only; the display is the
// mask with every input position replaced by its data character (or a blank).
// Every character overwrites; there is no insert mode.
class CFormText {
 public:
  enum class TypeResult { Typed, Beep, Dropped };

  explicit CFormText(std::string_view mask = {});

  void SetMask(std::string_view mask);
  const std::u32string& Mask() const { return mask_; }
  int MaskLength() const { return static_cast<int>(mask_.size()); }
  int InputCount() const { return inputs_; }
  bool IsInputPos(int pos) const;

  // Whether a character passes the rule of a mask letter, and how it is stored.
  static bool IsMaskLetter(char32_t letter);
  static bool Accepts(char32_t letter, char32_t ch);
  static char32_t Stored(char32_t letter, char32_t ch);

  // Sets the data (cut to the input positions); the caret is not moved.
  void SetData(std::string_view text);
  // The data padded with blanks to one character per input position.
  std::string GetData() const;
  // The data emptied (a blank display), the caret at the first input position.
  void ClearData();
  // Builds the display text (and pads the data with blanks).
  std::string Display();

  int Caret() const { return caret_; }
  void SetCaret(int pos) { caret_ = pos; }
  // The first input position at or after pos (the mask length when none), and
  // the last one at or before pos (-1 when none).
  int NextInputPos(int pos) const;
  int PrevInputPos(int pos) const;

  // A printable character typed at the caret: past the end of the mask a beep;
  // on a literal dropped; refused by the position's rule a beep; else stored and
  // the caret moved to the next input position.
  TypeResult TypeChar(char32_t ch);
  // The caret goes back over literals to the previous input position, which is
  // blanked.
  void Backspace();
  // The caret's input position is blanked; the caret stays.
  void Delete();

 private:
  int DataIndex(int pos) const;
  void PutAt(int pos, char32_t ch);

  std::u32string mask_;
  std::u32string data_;
  int inputs_ = 0;
  int caret_ = 0;
};
