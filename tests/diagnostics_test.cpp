// What bqdm adds for writers of extracts: the warnings about values the
// rules change quietly, the hints, and the lines and codes of layout faults.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/samples.h"
#include "verify/date_order.h"
#include "verify/layout_hints.h"
#include "verify/value_remarks.h"
#include "verify/verification_session.h"

namespace bq {
namespace {

// The code and hint of every warning about `value` of a `typeCode` field, as the rules of 2018 treat it.
std::vector<std::string> RemarksOf(char typeCode, std::string_view value, std::string_view caption = "") {
    // Runs the rule on `value` with 2026 as the year it is handed, then FindRemarks compares the
    // original with what the rule wrote; the caption goes to TraitsOf, which is why the Zip code
    // and Account number cases pass one.
    std::string buffer;
    std::string_view written, tinType;
    const Verdict verdict = ApplyRule(typeCode, value, buffer, written, tinType, 2026);
    std::vector<Remark> remarks;
    FindRemarks(TraitsOf(typeCode, caption), value, written, verdict, remarks);
    std::vector<std::string> out;
    // Each remark becomes "code: hint"; the remark's text is not compared here.
    for (const Remark& r : remarks) out.push_back(std::string(r.code) + ": " + r.hint);
    return out;
}

using Texts = std::vector<std::string>;

TEST(Remarks, SpreadsheetDamageIsNamedWithItsLikelyFix) {
    // Month 13 does not parse, so the date is emptied.
    EXPECT_EQ(RemarksOf('d', "13/01/2018"), Texts{"date-emptied: write the date as MM/DD/YYYY"});
    // 42736 is taken as a spreadsheet day count, 01/01/2017; 43101 further down is 01/01/2018, 365
    // days later.
    EXPECT_EQ(
        RemarksOf('d', "42736"),
        Texts{"date-serial: 42736 is the spreadsheet date serial of 01/01/2017; format the column as text "
              "MM/DD/YYYY"});
    // A birth date with a two-digit year is read as 2072, far enough off to warn.
    EXPECT_EQ(RemarksOf('b', "05/12/72"),
              Texts{"date-far: the two-digit year was read as 2072; write the year with four digits"});
    // Without a year the date takes the year handed to ApplyRule, 2026, while the rules are those
    // of 2018.
    EXPECT_EQ(RemarksOf('D', "12/31"), Texts{"date-no-year: written as 2026, not 2018; add the year"});
    // The point is read as the decimal point and the comma is dropped, so 1.234,50 is written as
    // 1.23450.
    EXPECT_EQ(RemarksOf('C', "1.234,50"),
              Texts{"decimal-comma: written as 1.23450; use '.' for the decimal point"});
    EXPECT_EQ(RemarksOf('c', "-500.00"), Texts{"sign-dropped: written as 500.00"});
    EXPECT_EQ(
        RemarksOf('C', "1.23E+05"),
        Texts{"exponent: written as 1.23E05; format the column as a number with decimals, not scientific"});
    EXPECT_EQ(RemarksOf('n', "666-12-3456"),
              Texts{"ssn-unissued: area 000, 666 or 900-999, group 00 and serial 0000 are never issued"});
    // With the Zip code caption, four digits suggest a lost leading zero, giving 02116.
    EXPECT_EQ(RemarksOf('$', "2116", "Zip code"),
              Texts{"leading-zeros: leading zeros may have been lost: 02116?"});
    EXPECT_EQ(RemarksOf('y', "20x8"), Texts{"year-emptied: write the year as YYYY"});
}

// What German and British settings and the wrong encoding leave in values
// that the rules accept: warned, never changed.
TEST(Remarks, SeparatorsAndEncodingsOfOtherSettingsAreNamed) {
    // The rule accepts 52.000 as 52 with three decimals, and the remark asks whether the point
    // grouped thousands; for 'w' the value is written as 1.
    EXPECT_EQ(
        RemarksOf('C', "52.000"),
        Texts{"thousands-point: written as 52.000; if 52.000 means thousands, write it without the point"});
    EXPECT_EQ(RemarksOf('w', "1.000"),
              Texts{"thousands-point: written as 1; if 1.000 means thousands, write it without the point"});
    // A comma out of place in a group of three is dropped but named; 12,34,567, grouped by two, is
    // named too.
    EXPECT_EQ(RemarksOf('C', "1,2345"), Texts{"comma-misplaced: written as 12345; check the amount"});
    EXPECT_EQ(RemarksOf('#', "12,34,567"), Texts{"comma-misplaced: written as 1234567; check the amount"});
    // The written 123E06 differs from what the comma meant, and the hint says so.
    EXPECT_EQ(RemarksOf('C', "1,23E+06"),
              Texts{"exponent: written as 123E06, which is not 1,23E+06; format the column as a number with "
                    "decimals, not scientific"});
    // An account number shown in E notation has already lost digits in the spreadsheet, so the
    // hint asks to type it again.
    EXPECT_EQ(
        RemarksOf('$', "4.11111E+15", "Account number"),
        Texts{"exponent-text: the spreadsheet showed the number as 4.11111E+15 and its digits are lost; "
              "format the column as text and type it again"});
    EXPECT_EQ(RemarksOf('$', "JOS\xC3\x89", "Name line 1"),
              Texts{"utf8-text: save the extract as ANSI (Windows-1252) text"});
    std::vector<Remark> remarks;
    // Called directly with caption "Name" and an Accepted verdict, the single remark's text gives
    // the name in both byte forms.
    FindRemarks(TraitsOf('$', "Name"), "JOS\xC3\x89", "JOS\xC3\x89", Verdict::Accepted, remarks);
    ASSERT_EQ(remarks.size(), 1u);
    EXPECT_EQ(remarks[0].text, "looks like UTF-8: JOS\xC9 will show as JOS\xC3\x89");
    // Correctly grouped amounts, a plain amount, a name with an initial, text starting with a
    // digit and letter, a Windows-1252 name and a whole 'w' number carry no remark.
    for (const auto& [code, value] : std::vector<std::pair<char, std::string>>{{'C', "1,234,567.00"},
                                                                               {'C', "52.00"},
                                                                               {'C', "12,345"},
                                                                               {'$', "ESTATE OF E. SMITH"},
                                                                               {'$', "JOS\xC9"},
                                                                               {'$', "1E5 BUILDING"},
                                                                               {'w', "1000"}})
        EXPECT_EQ(RemarksOf(code, value, "Name"), Texts{}) << code << " " << value;
}

TEST(Remarks, CleanValuesGetNone) {
    // Every case has the Zip code caption: "02116" keeps its zeros, and an empty 'd' date gives
    // nothing to warn about.
    for (const auto& [code, value] : std::vector<std::pair<char, std::string>>{{'C', "1,234.50"},
                                                                               {'C', "-5.00"},
                                                                               {'c', "0"},
                                                                               {'D', "01/31/2018"},
                                                                               {'b', "05/12/1972"},
                                                                               {'d', ""},
                                                                               {'n', "123-45-6789"},
                                                                               {'N', "12-3456789"},
                                                                               {
                                                                                   '$',
                                                                                   "02116",
                                                                               },
                                                                               {'w', "12"},
                                                                               {'#', "3.5"}})
        EXPECT_EQ(RemarksOf(code, value, "Zip code"), Texts{}) << code << " " << value;
}

TEST(Remarks, RejectedValuesGetTheirLikelyCause) {
    // Seven digits are two short of nine, so two zeros are suggested in front.
    EXPECT_EQ(RejectionHint('N', "1234567"), "leading zeros may have been lost: 001234567?");
    EXPECT_EQ(RejectionHint('D', "43101"),
              "43101 is the spreadsheet date serial of 01/01/2018; format the column as text MM/DD/YYYY");
    // With no known spreadsheet cause, the hint is the rule's own expectation.
    EXPECT_EQ(RejectionHint('c', "x"), "expected CURRENCY - Cannot be negative");
    // What a spreadsheet's display made of the value.
    EXPECT_EQ(
        RejectionHint('N', "1.23457E+08"),
        "the spreadsheet showed the number in E notation, and its digits are lost; format the column as "
        "text and type the number again");
    EXPECT_EQ(
        RejectionHint('C', "(1,234.56)"),
        "(1,234.56) is how a spreadsheet shows the negative amount -1234.56; format the column as a plain "
        "number");
    EXPECT_EQ(RejectionHint('#', "50%"), "a spreadsheet percentage; write the number itself, without %");
    // Each has a decimal comma and a currency mark, before or after the amount, and all get the
    // same hint.
    for (const std::string_view euro : {"$1.234.567,89", "1.234,56 \x80", "1234,56 EUR"})
        EXPECT_EQ(
            RejectionHint('C', euro),
            "a decimal comma with a currency symbol: write the amount with '.' for the decimal point and "
            "no symbol, such as 1234.56")
            << euro;
}

TEST(Remarks, ADayFirstColumnNamesItsDatesThatReadEitherWay) {
    // Note takes a date, its line and its record; Join merges another order's notes into this one.
    DateOrder early, late;
    early.Note("05/01/2018", 4, 1);
    early.Note("12/12/2018", 5, 2);  // the same either way
    early.Note("01312018", 6, 3);    // month first only
    // No date noted so far reads day first only, so there is no remark yet.
    EXPECT_FALSE(DayFirstRemark(early));
    late.Note("25-12-18", 9, 4);
    for (size_t i = 0; i < 6; ++i) late.Note("3.4.2018", 10 + i, 5 + i);
    early.Join(late);
    const std::optional<Remark> remark = DayFirstRemark(early);
    ASSERT_TRUE(remark);
    EXPECT_EQ(remark->text,
              "read month first, though the column holds day-first dates such as 25-12-18 (line 9)");
    EXPECT_EQ(
        remark->hint,
        "lines 4, 10, 11, 12, 13 and 2 more hold dates that read either way; write the dates as MM/DD/YYYY");
    // The first record and value stay those `early` noted before the Join.
    EXPECT_EQ(early.firstRecord, 1u);
    EXPECT_EQ(early.firstValue, "05/01/2018");
}

TEST(LayoutHints, NameTheCauseOfAFault) {
    // A UTF-8 byte order mark and UTF-16's FF FE before the FORM line are each named as the cause.
    EXPECT_EQ(FormSegmentHint("\xEF\xBB\xBF"
                              "FORM W-2"),
              "the file starts with a UTF-8 byte-order mark; save it as ANSI (Windows-1252) text");
    EXPECT_EQ(FormSegmentHint("\xFF\xFE"
                              "F"),
              "the file is UTF-16 text; save it as ANSI (Windows-1252) text");
    // An unknown name gets the nearest known form name.
    EXPECT_EQ(UnknownFormHint("W2"), "did you mean FORM W-2?");
    EXPECT_EQ(UnknownFormHint("1099MISC"), "did you mean FORM 1099-MISC?");
    // A line far longer than every name is no slip; its distance is not worked out.
    EXPECT_EQ(UnknownFormHint(std::string(16 << 20, 'W')), "bqdm forms lists the form names");
    EXPECT_EQ(KeyChecksumHint("062", 63), "the KEY declares 062 fields but has 63 flags");
    EXPECT_EQ(
        AllocationHint(3, 7, {9}),
        "7 data lines make 2 records of 3 and 1 line over; empty data lines that may be the extra ones: "
        "line 9");
}

// The code, line and hint of the fault of `text`, or of its first problem when the layout is sound.
std::string FirstProblem(const std::string& text) {
    // Loads `text` as x.txt; a layout fault is thrown as ExtractError and turned into its code,
    // line and hint, while value problems go to onProblem, of which only the first is kept.
    VerificationSession session;
    session.SetExtractFile("x.txt");
    session.LoadExtractText(text);
    std::string found;
    VerifyOptions options;
    options.currentYear = 2026;
    options.onProblem = [&found](const ValueProblem& p) {
        if (found.empty())
            found = std::string(p.code) + " line " + std::to_string(p.line) + " record " +
                    std::to_string(p.record) + " field " + std::to_string(p.fieldIndex) + ": " + p.hint;
    };
    try {
        session.Verify(options);
    } catch (const ExtractError& e) {
        return std::string(e.code) + " line " + std::to_string(e.line) + ": " + e.hint;
    }
    return found;
}

TEST(Problems, CarryTheLineOfTheExtract) {
    // KEY 019 then 19 flags, three of them set, so each record takes three data lines.
    const std::string head = "FORM 1098-E\r\nKEY 0191000000000010010000\r\n";
    EXPECT_EQ(
        FirstProblem(head + "note\r\n{BEGIN DATA}\r\nA\r\n000000001\r\n1\r\nB\r\n12\r\n0\r\n{END DATA}\r\n"),
        "invalid-tin line 9 record 2 field 11: expected TAXPAYER ID NUMBER - Enter as 9 digits, "
        "XX-XXXXXX, or XXX-XX-XXXX");
    EXPECT_EQ(
        FirstProblem(head + "{BEGIN DATA}\r\nA\r\n000000001\r\n1\r\n\r\n{END DATA}\r\n"),
        "field-allocation line 4: 4 data lines make 1 record of 3 and 1 line over; empty data lines that "
        "may be the extra ones: line 7");
    // A record of three empty lines is reported with field -1, as it concerns no single field.
    EXPECT_EQ(FirstProblem(head + "{BEGIN DATA}\r\n\r\n\r\n\r\n{END DATA}\r\n"),
              "empty-record line 4 record 1 field -1: blank lines or empty rows? the output gets a record of "
              "defaults for each");
    EXPECT_EQ(FirstProblem("FORM W2\r\n"), "form-unknown line 1: did you mean FORM W-2?");
    // A marker a blank or tab too long is no marker; the line that holds it is named.
    EXPECT_EQ(
        FirstProblem(head + "{BEGIN DATA} \r\nA\r\n000000001\r\n1\r\n{END DATA}\r\n"),
        "begin-missing line 3: line 3 is {BEGIN DATA} followed by blanks or tabs; the marker must be alone "
        "on its line");
    EXPECT_EQ(
        FirstProblem(head + "{BEGIN DATA}\nA\r000000001\r\n1\r\n{end data}\t \r\n"),
        "end-missing line 7: line 7 is {END DATA} followed by blanks or tabs; the marker must be alone on "
        "its line");
    EXPECT_EQ(FirstProblem("FORM 1098-E\r\nKEY 019101\r\n"),
              "key-checksum line 2: the KEY declares 019 fields but has 3 flags");
}

// Blank lines at the end of a long extract are one warning, however many
// blocks of records they span, with a hint that counts them all.
TEST(Problems, ARunOfEmptyRecordsIsOneWarningAcrossBlocks) {
    // Record 1 is "A", the 9000 runs of three empty lines are records 2 to 9001, "B" is record
    // 9002 and the last three empty lines record 9003.
    std::string extract = test::k1098EHead + "A\r\n000000001\r\n1\r\n";
    for (int i = 0; i < 9000; ++i) extract += "\r\n\r\n\r\n";
    extract += "B\r\n000000001\r\n1\r\n\r\n\r\n\r\n{END DATA}\r\n";
    // One thread and two must give the same two warnings, the run from record 2 counted as 9000
    // records.
    for (const size_t threads : {1, 2}) {
        VerificationSession session;
        session.SetExtractFile("E.txt");
        session.LoadExtractText(extract);
        std::vector<std::string> warnings;
        VerifyOptions options;
        options.threads = threads;
        options.onWarning = [&warnings](const ValueProblem& p) {
            warnings.push_back(std::string(p.code) + " record " + std::to_string(p.record) + ": " + p.hint);
        };
        session.Verify(options);
        EXPECT_EQ(warnings,
                  (std::vector<std::string>{
                      "empty-record record 2: so are the 8999 records after it; blank lines or empty "
                      "rows? the output gets a record of defaults for each",
                      "empty-record record 9003: blank lines or empty rows? the output gets a "
                      "record of defaults for each"}))
            << threads << " threads";
        // Each record, the empty ones included, gives an output row: 9003 in all.
        EXPECT_EQ(session.OutputRowCount(), 9003u);
    }
}

}  // namespace
}  // namespace bq
