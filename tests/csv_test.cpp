// A spreadsheet's CSV as a data extract: the reader, the encodings, and the
// extract bytes and messages of the conversion.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "extract/csv_extract.h"
#include "extract/csv_reader.h"
#include "extract/text_encoding.h"
#include "tests/csv_conversion.h"
#include "tests/error_text.h"

namespace bq {
namespace {

using test::Convert;
using test::ErrorText;

// Form numbers passed as the `form` argument; extracts converted with k1099Misc open with FORM
// 1099-MISC, and k1099A is only used to build and read back a header row of 23 fields.
constexpr int k1099A = 13, k1099Misc = 22;

// The values of `records`, a quoted value marked by a leading '^'.
std::vector<std::vector<std::string>> Values(const std::vector<CsvRecord>& records) {
    std::vector<std::vector<std::string>> values;
    for (const CsvRecord& r : records) {
        values.emplace_back();
        // A quoted value gets a leading '^', so a quoted empty value comes out as "^" and stays
        // distinct from an unquoted empty one, which is "".
        for (const CsvField& f : r) values.back().push_back((f.quoted ? "^" : "") + f.value);
    }
    return values;
}

// Collects every record ForEachCsvRecord hands to the callback and names the source "d.csv", which
// is why the expected fault messages start with "d.csv:".
std::vector<std::vector<std::string>> Read(std::string_view text, char delimiter = ',',
                                           CsvBreaks breaks = CsvBreaks::Any) {
    std::vector<CsvRecord> records;
    ForEachCsvRecord(ReadFromText(text), {delimiter, breaks}, "d.csv",
                     [&records](const CsvRecord& r) { records.push_back(r); });
    return Values(records);
}

using Rows = std::vector<std::vector<std::string>>;

TEST(CsvReader, QuotedValuesHoldDelimitersBreaksAndDoubledQuotes) {
    // Traced: the comma, the doubled quote and the CR LF inside quotes stay in their values; ",,"
    // gives an unquoted empty value and "\"\"" a quoted empty one; the final CR LF ends the only
    // row.
    EXPECT_EQ(Read("a,\"b,c\",\"d\"\"e\",\"f\r\ng\",,\"\"\r\n", ',', CsvBreaks::CrLf),
              (Rows{{"a", "^b,c", "^d\"e", "^f\r\ng", "", "^"}}));
    // A trailing delimiter adds one more empty value, and under the default Any breaks the last
    // row needs no line break.
    EXPECT_EQ(Read("a;\"b;c\tx\";", ';'), (Rows{{"a", "^b;c\tx", ""}}));
    // No text gives no records, while a lone CR LF gives one record holding one empty value.
    EXPECT_EQ(Read(""), Rows{});
    EXPECT_EQ(Read("\r\n", ',', CsvBreaks::CrLf), Rows{{""}});
}

TEST(CsvReader, SpreadsheetsEndRowsAnyWayAndTheLastOneOptionally) {
    // Under Any, LF, CR and CR LF each end a row, and CR LF counts as a single break, since no
    // empty row appears between "d" and "e".
    EXPECT_EQ(Read("a,b\nc\rd\r\ne"), (Rows{{"a", "b"}, {"c"}, {"d"}, {"e"}}));
    // The first LF ends "a" and the second ends an empty row; nothing follows the last break, so
    // there is no third row.
    EXPECT_EQ(Read("a\n\n"), (Rows{{"a"}, {""}}));
    EXPECT_EQ(Read("a\r\n"), Rows{{"a"}});
}

// Positions are row:column counted from 1, the column being the value where the fault lies; the
// CrLf cases refuse a bare LF, a bare CR and a missing final CR LF, each of which Any accepts.
TEST(CsvReader, FaultsNameTheRowAndColumn) {
    const struct {
        const char* text;
        CsvBreaks breaks;
        const char* message;
    } cases[] = {
        {"a,b\r\nc,\"d\r\n", CsvBreaks::Any, "d.csv:2:2: the quoted value is never closed"},
        {"a,b\"c", CsvBreaks::Any,
         "d.csv:1:2: a quote inside a value that is not quoted (quote the value and double the quote)"},
        {"\"a\"b", CsvBreaks::Any, "d.csv:1:1: text after the closing quote"},
        {"a\r\nb,c\nd\r\n", CsvBreaks::CrLf, "d.csv:2:2: a line break other than CR LF"},
        {"a\r\nb\r", CsvBreaks::CrLf, "d.csv:2:1: a line break other than CR LF"},
        {"a\r\nb,c", CsvBreaks::CrLf, "d.csv:2:2: the last row does not end in CR LF"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(
            ErrorText([&] {
                // The records are dropped; only the text of the fault is compared.
                ForEachCsvRecord(ReadFromText(c.text), {',', c.breaks}, "d.csv", [](const CsvRecord&) {});
            }),
            c.message)
            << c.text;
}

// The ties settle the order: "a,b;c" gives the comma and "a;b\tc" the semicolon, so the comma wins
// over the semicolon and the semicolon over the tab; text with none of them gives the comma.
TEST(CsvReader, DelimiterIsToldFromTheFirstRowOutsideQuotes) {
    const struct {
        const char* text;
        char delimiter;
    } cases[] = {
        {"", ','},       {"a", ','},           {"a;b;c,d", ';'},        {"a\tb\tc;d", '\t'},   {"a,b;c", ','},
        {"a;b\tc", ';'}, {"\"a;b;c\",d", ','}, {"a,b\r\nc;d;e;f", ','}, {"\"x\ny;z\";w", ';'},
    };
    // Delimiters inside quotes or in later rows are not counted, and a quoted line break does not
    // end the first row, so "\"x\ny;z\";w" still finds the semicolon after the closing quote.
    for (const auto& c : cases) EXPECT_EQ(DetectDelimiter(ReadFromText(c.text)), c.delimiter) << c.text;
}

TEST(CsvReader, ValuesAcrossTheReadingPiecesAreWhole) {
    // The file is read a megabyte at a time: values, doubled quotes and
    // line breaks cut at every place around a piece's end come out whole.
    constexpr size_t kPiece = size_t{1} << 20;
    // Padding from 4 bytes under to 4 over the piece size moves the piece end across the
    // delimiter, the doubled quote and the CR LF in turn.
    for (size_t pad = kPiece - 4; pad <= kPiece + 4; ++pad) {
        const std::string big(pad, 'p');
        EXPECT_EQ(Read(big + ",\"q\"\"r\"\r\nz"), (Rows{{big, "^q\"r"}, {"z"}})) << pad;
        // The doubled quote right after the padding becomes one quote in the value, the comma adds
        // an empty value, and the second CR LF ends an empty row.
        EXPECT_EQ(Read("\"" + big + "\"\"\",\r\n\r\n"), (Rows{{"^" + big + "\"", ""}, {""}})) << pad;
    }
    // An unclosed quote running across three pieces is still reported at row 1, column 2, where it
    // opened.
    EXPECT_EQ(ErrorText([] { Read("a,\"" + std::string(3 * kPiece, 'x')); }),
              "d.csv:1:2: the quoted value is never closed");
}

TEST(CsvReader, FieldTextQuotesOnlyWhatNeedsIt) {
    // Quotes are added only when the value holds the delimiter, a quote, a line break or a leading
    // blank; with ';' as the delimiter a comma needs none.
    EXPECT_EQ(CsvFieldText("Name line 1", ','), "Name line 1");
    EXPECT_EQ(CsvFieldText("Foreign city, province", ','), "\"Foreign city, province\"");
    EXPECT_EQ(CsvFieldText("Foreign city, province", ';'), "Foreign city, province");
    EXPECT_EQ(CsvFieldText("5\" pipe", ','), "\"5\"\" pipe\"");
    EXPECT_EQ(CsvFieldText(" x", ','), "\" x\"");
    EXPECT_EQ(CsvFieldText("a\nb", ','), "\"a\nb\"");
}

TEST(TextEncoding, UnicodeIsToldByItsMarkOrWellFormedBytes) {
    // A leading UTF-8 byte order mark decides Utf8, and text of ASCII bytes alone also counts as
    // Utf8.
    EXPECT_EQ(DetectEncoding(ReadFromText("\xEF\xBB\xBF"
                                          "abc")),
              TextEncoding::Utf8);
    EXPECT_EQ(DetectEncoding(ReadFromText("plain")), TextEncoding::Utf8);
    // Well-formed two-, three- and four-byte sequences keep the verdict Utf8; any ill-formed one,
    // as in the cases below, turns it to Windows1252.
    EXPECT_EQ(DetectEncoding(ReadFromText("Jos\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80")), TextEncoding::Utf8);
    EXPECT_EQ(DetectEncoding(ReadFromText("Jos\xE9")), TextEncoding::Windows1252);
    EXPECT_EQ(DetectEncoding(ReadFromText("\xC0\xAF")), TextEncoding::Windows1252);          // overlong '/'
    EXPECT_EQ(DetectEncoding(ReadFromText("\xED\xA0\x80")), TextEncoding::Windows1252);      // a surrogate
    EXPECT_EQ(DetectEncoding(ReadFromText("\xF4\x90\x80\x80")), TextEncoding::Windows1252);  // above U+10FFFF
    EXPECT_EQ(DetectEncoding(ReadFromText("\xE2\x82")), TextEncoding::Windows1252);          // cut short
}

TEST(TextEncoding, ASequenceCutByAPieceEndIsReadWhole) {
    constexpr size_t kPiece = size_t{1} << 20;
    // Padding up to the piece size puts the piece end inside the four-byte sequence at each split
    // point of its bytes.
    for (size_t pad = kPiece - 4; pad <= kPiece; ++pad) {
        const std::string ascii(pad, 'a');
        EXPECT_EQ(DetectEncoding(ReadFromText(ascii + "\xF0\x9F\x98\x80")), TextEncoding::Utf8) << pad;
        // Three bytes of a four-byte sequence followed by more ASCII are ill formed, wherever the
        // piece end falls.
        EXPECT_EQ(DetectEncoding(ReadFromText(ascii + "\xF0\x9F\x98" + ascii)), TextEncoding::Windows1252)
            << pad;
        EXPECT_EQ(DetectEncoding(ReadFromText(ascii + "\xE2\x82")), TextEncoding::Windows1252) << pad;
    }
}

TEST(TextEncoding, Windows1252TakesLatinAndItsOwnPunctuation) {
    // Each UTF-8 character is written as its single Windows-1252 byte, including those that land
    // in the 0x80 to 0x9F range.
    EXPECT_EQ(ToWindows1252("Jos\xC3\xA9 \xE2\x82\xAC\xE2\x80\x99\xE2\x80\x94\xC5\xB8\xC2\xA0",
                            TextEncoding::Utf8, "w"),
              "Jos\xE9 \x80\x92\x97\x9F\xA0");
    // Text marked Windows1252 is copied byte for byte, 0x81 included, though U+0081 coming from
    // UTF-8 is refused below.
    EXPECT_EQ(ToWindows1252("Jos\xE9\x81", TextEncoding::Windows1252, "w"), "Jos\xE9\x81");
    // The third argument is the place that opens the message, here a cell with its header.
    EXPECT_EQ(ErrorText([] { ToWindows1252("ok \xE2\x9C\x93", TextEncoding::Utf8, "d.csv:2:3 \"City\""); }),
              "d.csv:2:3 \"City\": the character U+2713 \"\xE2\x9C\x93\" cannot be written in Windows-1252");
    EXPECT_EQ(ErrorText([] { ToWindows1252("\xF0\x9F\x98\x80", TextEncoding::Utf8, "w"); }),
              "w: the character U+1F600 \"\xF0\x9F\x98\x80\" cannot be written in Windows-1252");
    EXPECT_EQ(ErrorText([] { ToWindows1252("\xC2\x81", TextEncoding::Utf8, "w"); }),
              "w: the character U+0081 \"\xC2\x81\" cannot be written in Windows-1252");
    // A byte that cannot start a UTF-8 sequence is reported by its value, with the other encoding
    // suggested.
    EXPECT_EQ(ErrorText([] { ToWindows1252("Jos\xE9", TextEncoding::Utf8, "w"); }),
              "w: byte 0xE9 is not UTF-8 (is the file in Windows-1252?)");
}

std::string ReadFile(const std::string& path) {
    // Binary mode keeps the CR LF bytes as they are; a file that cannot be opened gives an empty
    // string, which the sample test's assertion stops on.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

std::string Extract(std::string_view csv, int form = k1099Misc, const CsvOptions& options = {}) {
    return Convert(csv, form, "d.csv", options).bytes;
}

TEST(CsvExtract, SampleSpreadsheetGivesTheTemplatesLayout) {
    const std::string csv = ReadFile(BQ_EXAMPLES_DIR "/1099-MISC.csv");
    ASSERT_FALSE(csv.empty());
    // A FORM line, a KEY line, then each record's values one per line between the data markers,
    // every line ending in CR LF; "1,250.00" and the embedded quotes are written as they stand,
    // and an empty cell as an empty line.
    EXPECT_EQ(Extract(csv),
              "FORM 1099-MISC\r\nKEY 0401010111000010000001000001000000000000000\r\n{BEGIN DATA}\r\n"
              "Harbor Lane Rentals, LLC\r\n12 Harbor Lane\r\nPortland\r\nME\r\n04101\r\n12-3456789\r\n"
              "1,250.00\r\n\r\n"
              "Jane Q. Sample\r\n400 Elm St, Apt \"B\"\r\nSpringfield\r\nIL\r\n62701\r\n123-45-6789\r\n\r\n"
              "4800.00\r\n{END DATA}\r\n");
}

TEST(CsvExtract, ColumnsInAnyOrderAreWrittenInFieldOrder) {
    // Semicolons, a byte order mark, headers in any letter case and
    // spacing, a field index, and UTF-8 text written as Windows-1252.
    const test::Conversion c = Convert(
        "\xEF\xBB\xBF  RENTS ;taxpayer   ID;#0\r\n\"1.250,00\";012345678;Jos\xC3\xA9 \xE2\x80\x9C"
        "A\xE2\x80\x9D\r\n",
        k1099Misc, "d.csv");
    // KEY is "040" and then one flag per field, set here at fields 0, 11 and 18; the byte order
    // mark is dropped, header case and outer blanks are ignored, the UTF-8 characters become
    // single bytes and "1.250,00" is kept unchanged.
    EXPECT_EQ(c.bytes,
              "FORM 1099-MISC\r\nKEY 0401000000000010000001000000000000000000000\r\n{BEGIN DATA}\r\n"
              "Jos\xE9 \x93"
              "A\x94\r\n012345678\r\n1.250,00\r\n{END DATA}\r\n");
    // Headers come out in field order, outer blanks trimmed and inner spacing kept.
    EXPECT_EQ(c.extract.headers, (std::vector<std::string>{"#0", "taxpayer   ID", "RENTS"}));
    // Each entry is the 1-based CSV column of the header at the same place: field #0 came from
    // column 3, so its value is written first.
    EXPECT_EQ(c.extract.columns, (std::vector<size_t>{3, 2, 1}));
    // Windows-1252 text is kept byte for byte.
    EXPECT_EQ(
        Extract("Name line 1\nJos\xE9\n"),
        "FORM 1099-MISC\r\nKEY 0401000000000000000000000000000000000000000\r\n{BEGIN DATA}\r\nJos\xE9\r\n"
        "{END DATA}\r\n");
}

TEST(CsvExtract, EmptyRowsAreSkippedAndShortRowsEndInEmptyValues) {
    const test::Conversion c = Convert("Name line 1,,City\n,,\nA\n \t, ,\"\"\n,,B\n\n", k1099Misc);
    EXPECT_EQ(c.bytes,
              "FORM 1099-MISC\r\nKEY 0401000100000000000000000000000000000000000\r\n{BEGIN DATA}\r\n"
              "A\r\n\r\n\r\nB\r\n{END DATA}\r\n");
    // Rows are numbered from 1 with the header as row 1, and only the two kept rows become
    // records.
    EXPECT_EQ(c.extract.records, 2u);
    EXPECT_EQ(c.skipped, (std::vector<size_t>{2, 4, 6}));
    EXPECT_EQ(c.extract.columns, (std::vector<size_t>{1, 3}));
    // A header row alone is an extract of no records.
    EXPECT_EQ(Extract("City"),
              "FORM 1099-MISC\r\nKEY 0400000100000000000000000000000000000000000\r\n"
              "{BEGIN DATA}\r\n{END DATA}\r\n");
}

TEST(CsvExtract, DelimiterAndEncodingCanBeForced) {
    // Told from the first row, the delimiter would be the comma.
    CsvOptions options;
    // Both options replace detection: ';' keeps "Foreign city, province, postal code" as one
    // header, and Windows1252 keeps the two high bytes as two characters rather than converting
    // them to one.
    options.delimiter = ';';
    options.encoding = TextEncoding::Windows1252;
    // City is written before the foreign-city field because values follow field order, not column
    // order.
    EXPECT_EQ(Extract("Foreign city, province, postal code;City\nA, B;\xC3\xA9\n", k1099Misc, options),
              "FORM 1099-MISC\r\nKEY 0400000100001000000000000000000000000000000\r\n{BEGIN DATA}\r\n"
              "\xC3\xA9\r\nA, B\r\n{END DATA}\r\n");
}

TEST(CsvExtract, RejectionsNameTheirPlace) {
    // Messages name the file, row, column and header where known; captions match regardless of
    // case, an index such as #4 is the same field as its caption, and a marker is recognised
    // through case and outer blanks. A reader fault, as in the last case, carries no header.
    const struct {
        std::string csv;
        const char* message;
    } cases[] = {
        {"", "d.csv: the file is empty; its first row must name the columns"},
        {",\n", "d.csv:1: the first row names no field of 1099-MISC; it must hold the fields' captions"},
        {"Name,City\n",
         "d.csv:1:1 \"Name\": no field of 1099-MISC has this caption; the closest are \"Name line 1\", "
         "\"Name line 2\" and \"Name control\""},
        {"Taxpayer idd\n",
         "d.csv:1:1 \"Taxpayer idd\": no field of 1099-MISC has this caption; the closest are \"Taxpayer "
         "id\", "
         "\"State 1\" and \"State 2\""},
        {"City,#40\n", "d.csv:1:2 \"#40\": 1099-MISC has the field indexes #0 to #39"},
        {"City,#1000000000000\n", "d.csv:1:2 \"#1000000000000\": 1099-MISC has the field indexes #0 to #39"},
        {"City,State,CITY\n", "d.csv:1:3 \"CITY\": the field \"City\" is already column 1"},
        {"#4,City\n", "d.csv:1:2 \"City\": the field \"City\" is already column 1"},
        {"City,,State\nA,,B\nC,D,E\n", "d.csv:3:2: this column has no header, yet it holds a value"},
        {"City\nA,B\n", "d.csv:2:2: this column has no header, yet it holds a value"},
        {"City,State\nA,\"B\r\nC\"\n", "d.csv:2:2 \"State\": a value cannot hold a line break"},
        {"City,State\nA,\" {end data} \"\n",
         "d.csv:2:2 \"State\": a value cannot be \"{end data}\", which an extract takes for its marker"},
        {"City\n{BEGIN DATA}\n",
         "d.csv:2:1 \"City\": a value cannot be \"{BEGIN DATA}\", which an extract takes for its marker"},
        {std::string("City\nA\0B\n", 9), "d.csv:2:1 \"City\": a value cannot hold a NUL byte"},
        {"City\n\xE2\x9C\x93\n",
         "d.csv:2:1 \"City\": the character U+2713 \"\xE2\x9C\x93\" cannot be written in Windows-1252"},
        {"City\n\"A\"B\n", "d.csv:2:1: text after the closing quote"},
    };
    for (const auto& c : cases) EXPECT_EQ(ErrorText([&] { Extract(c.csv); }), c.message) << c.csv;
    CsvOptions utf8;
    // Forcing Utf8 turns a lone Windows-1252 byte into a fault at its cell rather than a detected
    // encoding.
    utf8.encoding = TextEncoding::Utf8;
    EXPECT_EQ(ErrorText([&] { Extract("City\nJos\xE9\n", k1099Misc, utf8); }),
              "d.csv:2:1 \"City\": byte 0xE9 is not UTF-8 (is the file in Windows-1252?)");
}

// UTF-16 is read a piece at a time: a surrogate pair or a unit cut by a
// piece's end comes out whole, and what Windows-1252 cannot hold is
// refused at its cell.
TEST(CsvExtract, Utf16IsReadAsItsCharacters) {
    // Builds little-endian UTF-16 behind its FF FE mark, low byte first for each unit; a character
    // above U+FFFF is already two units in a u16string, so it comes out as a surrogate pair.
    const auto utf16 = [](std::u16string_view text) {
        std::string out = "\xFF\xFE";
        for (const char16_t u : text) out.append({static_cast<char>(u & 0xFF), static_cast<char>(u >> 8)});
        return out;
    };
    // Three consecutive lengths shift the last character by one unit each, so its bytes fall at
    // different offsets from a piece end.
    for (const size_t pad : {size_t{32750}, size_t{32751}, size_t{32752}}) {
        const std::u16string name(pad, u'A');
        const std::string csv = utf16(u"Name line 1\r\n" + name + u"\u00E9\r\n");
        // The heading before the first value is 79 bytes: 16 for the FORM line, 49 for the KEY
        // line with its 43 digits and 14 for the begin marker.
        EXPECT_EQ(Convert(csv, k1099Misc).bytes.substr(79, pad + 1), std::string(pad, 'A') + "\xE9") << pad;
        EXPECT_EQ(
            ErrorText([&] { Convert(utf16(u"Name line 1\r\n" + name + u"\U0001F600\r\n"), k1099Misc); }),
            "d.csv:2:1 \"Name line 1\": the character U+1F600 \"\xF0\x9F\x98\x80\" cannot be written in "
            "Windows-1252")
            << pad;
    }
    // A high surrogate with no low one after it is read as U+FFFD, which Windows-1252 cannot hold,
    // so it is refused at its cell.
    EXPECT_EQ(
        ErrorText([&] { Convert(utf16(u"Name line 1\r\n\xD800x\r\n"), k1099Misc); }),
        "d.csv:2:1 \"Name line 1\": the character U+FFFD \"\xEF\xBF\xBD\" cannot be written in Windows-1252");
}

// A file of Windows-1252 bytes cannot hold a UTF-8 value as well: it would
// land garbled. Told to be one encoding, the file is read as that.
TEST(CsvExtract, AFileMixingEncodingsIsRefusedAtTheOtherCell) {
    // Row 2 holds a byte that is not UTF-8, so the file is detected as Windows-1252; row 3 holds a
    // well-formed UTF-8 sequence and is refused at row 3, column 1.
    const std::string mixed = "Name line 1,City\r\nA,M\xFCnchen\r\nJOS\xC3\x89,B\r\n";
    EXPECT_EQ(
        ErrorText([&] { Convert(mixed, k1099Misc); }),
        "d.csv:3:1 \"Name line 1\": this value is UTF-8, though other bytes of the file are not; save the "
        "whole file in one encoding, UTF-8 or Windows-1252");
    // The braces leave the delimiter unset, so it is still detected, and force Windows-1252, under
    // which row 3's bytes are two characters and both rows become records.
    EXPECT_EQ(Convert(mixed, k1099Misc, "d.csv", {std::nullopt, TextEncoding::Windows1252}).extract.records,
              2u);
}

TEST(CsvExtract, HeaderRowStartsASpreadsheet) {
    std::vector<bool> ticks(40, false);
    ticks[0] = ticks[9] = ticks[11] = true;
    // Captions of the ticked fields 0, 9 and 11 come in field order, each quoted as CsvFieldText
    // would, and the row ends in CR LF.
    EXPECT_EQ(CsvHeaderRow(k1099Misc, ticks),
              "Name line 1,\"Foreign city, province, postal code\",Taxpayer id\r\n");
    // The row names the same fields again.
    EXPECT_EQ(Convert(CsvHeaderRow(k1099A, std::vector<bool>(23, true)), k1099A).extract.columns.size(), 23u);
}

}  // namespace
}  // namespace bq
