/*
 * Tries the four encodings in turn, matching each enum value's character to c; otherwise nothing.
 */
#include "scanner/text_encoding.h"

std::optional<TextEncoding> EncodingFromLetter(char c) {
  for (TextEncoding e : {TextEncoding::kSevenBit, TextEncoding::kEightBit, TextEncoding::kLittleEndian16,
                         TextEncoding::kBigEndian16}) {
    if (static_cast<char>(e) == c) return e;
  }
  return std::nullopt;
}
