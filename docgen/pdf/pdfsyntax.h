#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

// Small writers of PDF syntax shared by the library's PDF code.
namespace quorin {

// A number with at most two decimals, without trailing zeros ("12", "0.5").
void AppendNumber(std::string& out, double value);
// Numbers separated by blanks, then the operator and a line end: "1 2 m\n".
void AppendOperator(std::string& out, std::initializer_list<double> numbers, std::string_view op);
// A literal string "(...)" of raw bytes, with ( ) \ and line breaks escaped.
void AppendLiteral(std::string& out, std::string_view bytes);
// A hexadecimal string "<...>".
void AppendHex(std::string& out, std::string_view bytes);
// A text string (document information, outline titles) from UTF-8: the bytes as
// they are when the text is printable ASCII, else UTF-16BE with its byte-order
// mark.
std::string TextStringBytes(std::string_view utf8);

}  // namespace quorin
