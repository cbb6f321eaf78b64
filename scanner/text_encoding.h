// The encodings text is read in, named by the letters GNU strings gives
// them. The window reads 7-bit text only; veldrin-scan may ask for any.
#pragma once

#include <optional>

enum class TextEncoding : char {
  kSevenBit = 's',        // a byte 0x20..0x7E is a character
  kEightBit = 'S',        // a byte 0x20..0x7E or 0x80..0xFF is a character
  kLittleEndian16 = 'l',  // two bytes, low byte first, of value 0x0020..0x007E
  kBigEndian16 = 'b',     // the same, high byte first
};

// The encoding a letter names (s, S, l, b), or nothing.
std::optional<TextEncoding> EncodingFromLetter(char c);

// The bytes of one character.
inline int CharacterBytes(TextEncoding encoding) {
  return encoding == TextEncoding::kLittleEndian16 || encoding == TextEncoding::kBigEndian16 ? 2 : 1;
}
