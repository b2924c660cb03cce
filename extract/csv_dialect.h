// How a spreadsheet wrote its CSV, told from the file: the encoding (UTF-8,
// Windows-1252, or UTF-16 as a "Unicode" save writes it, with or without a
// byte-order mark), a first line sep=X as Excel writes it, and the
// delimiter.
#pragma once

#include <optional>
#include <string_view>

#include "extract/extract_reader.h"
#include "extract/text_encoding.h"

namespace bq {

struct CsvLayout {
    TextEncoding encoding;          // of the rows as `rows` gives them
    std::string_view encodingName;  // of the file: "UTF-8", "Windows-1252", "UTF-16LE" or "UTF-16BE"
    char delimiter;
    // The bytes from the header row on: without a byte-order mark or sep=
    // line, UTF-16 read as UTF-8.
    ReadBytesAt rows;
};

// The layout of the CSV `read` gives for form `formIndex`; `delimiter` and
// `encoding`, when given, are taken as they are (UTF-16 is always told from
// the bytes). The delimiter is the one of comma, semicolon and tab under
// which every header names a field of the form, when one alone does;
// otherwise the one the header row holds most of.
CsvLayout ReadCsvLayout(const ReadBytesAt& read, int formIndex, std::optional<char> delimiter,
                        std::optional<TextEncoding> encoding);

// How `delimiter` is named to the user: "comma", "semicolon", "tab" or "'|'".
std::string DelimiterName(char delimiter);

}  // namespace bq
