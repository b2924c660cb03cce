// The encodings a spreadsheet writes its CSV in, and their conversion to the
// Windows-1252 bytes an extract holds.
#pragma once

#include <string>
#include <string_view>

#include "extract/extract_reader.h"

namespace bq {

enum class TextEncoding { Utf8, Windows1252 };

inline constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

// UTF-8 when the bytes `read` gives begin with its byte order mark or are
// well-formed UTF-8 throughout, Windows-1252 otherwise.
TextEncoding DetectEncoding(const ReadBytesAt& read);

// True when `text` holds a byte above 0x7F and is well-formed UTF-8
// throughout: text in UTF-8 where Windows-1252 is read.
bool LooksLikeUtf8(std::string_view text);

// `text` in Windows-1252; Windows-1252 text is returned as it is. Throws
// Error "<where>: ..." naming the first character that Windows-1252 cannot
// hold, or the first byte that is not UTF-8.
std::string ToWindows1252(std::string_view text, TextEncoding encoding, std::string_view where);

}  // namespace bq
