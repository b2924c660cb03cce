// bqdm extract and bqdm template --csv: what a spreadsheet's user sees, the
// problems placed at their CSV row and column, and files never replaced
// unasked.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "shell/messages.h"
#include "tests/bqdm_fixture.h"
#include "tests/temp_folder.h"
#include "tests/test_platform.h"

namespace bq {
namespace {

namespace fs = std::filesystem;

// A 1099-A spreadsheet as one comes back from a spreadsheet program that
// took the TIN for a number and the date for a date: both have lost their
// text. Row 3 is empty.
const std::string kMangled =
    "Taxpayer id,Name line 1,Date of lender's acquisition,FMV of property\r\n"
    "12345678,Ann Example,43105,\"1,000.00\"\r\n"
    ",,,\r\n"
    "123456789,Bob Example,01/05/2018,x\r\n";

// `text` as the JSON report spells it: a Windows path's backslashes doubled.
std::string Json(std::string text) {
    // Each backslash gets a second one inserted before it; the search then resumes two places on,
    // past both copies, so the inserted one is never found again. For example, C:\a\b becomes
    // C:\\a\b, then C:\\a\\b. A POSIX path has no backslash and comes back unchanged.
    for (size_t at = text.find('\\'); at != std::string::npos; at = text.find('\\', at + 2))
        text.insert(at, 1, '\\');
    return text;
}

// Builds on the scratch folder of test::TempFolder, whose dir, Write and Read the tests use. Txt
// is where each test expects the extract when no -o is given: data.txt beside data.csv, as the
// printed "written to" lines show.
class Extract : public test::TempFolder {
  protected:
    // Writing data.csv again replaces it, so a test can give the same path corrected contents and
    // run again.
    std::string Csv(const std::string& bytes) { return Write("data.csv", bytes); }
    std::string Txt() const { return (dir / "data.txt").string(); }
};

// kMangled gives three bad values and one empty row. Each problem is told as path:row:column, with
// the header as row 1, then its caption, the code in brackets and a hint indented four spaces.
// Status 1 is an extract rejected.
TEST_F(Extract, ProblemsArePlacedAtTheirRowAndColumn) {
    const std::string csv = Csv(kMangled);
    const BqdmResult r = Bqdm({"extract", "1099-a", "--from", csv});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err,
              csv +
                  ":2:1 \"Taxpayer id\": maps to an invalid TIN \"12345678\" [invalid-tin]\n"
                  "    leading zeros may have been lost: 012345678?\n" +
                  csv +
                  ":2:3 \"Date of lender's acquisition\": maps to an invalid (required) date \"43105\" "
                  "[invalid-date]\n"
                  "    43105 is the spreadsheet date serial of 01/05/2018; format the column as text "
                  "MM/DD/YYYY\n" +
                  csv + ":3: warning: empty row, skipped\n" + csv +
                  ":4:4 \"FMV of property\": maps to an invalid currency value \"x\" [invalid-currency]\n"
                  "    expected CURRENCY - Cannot be negative\n3 bad values in " +
                  csv + "\n");
    // An extract with bad values is not written, so the run after the fix needs no --force.
    EXPECT_EQ(r.out, "1099-A: 2 records, not written to " + Txt() +
                         " for its bad values (comma-separated, UTF-8)\n");
    // Because the extract holds bad values, the file is not created at all, not even partly.
    EXPECT_FALSE(fs::exists(Txt()));
    // The same CSV corrected: the TIN keeps its leading zero and the date is text again. Because
    // the first run wrote nothing, this run needs no --force.
    Csv("Taxpayer id,Name line 1,Date of lender's acquisition,FMV of property\r\n"
        "012345678,Ann Example,01/05/2018,\"1,000.00\"\r\n");
    const BqdmResult fixed = Bqdm({"extract", "1099-a", "--from", csv});
    EXPECT_EQ(fixed.status, 0);
    EXPECT_EQ(fixed.out, "1099-A: 1 record written to " + Txt() + ", valid (comma-separated, UTF-8)\n");
    EXPECT_EQ(Read(Txt()),
              "FORM 1099-A\r\nKEY 02310000000000100100001000\r\n{BEGIN DATA}\r\n"
              "Ann Example\r\n012345678\r\n01/05/2018\r\n1,000.00\r\n{END DATA}\r\n");
}

// Rows are counted from the header as row 1. Row 2 holds the first record, rows 3 to 70002 are the
// 70000 empty rows, row 70003 is "1,B" and row 70004 is empty again. The count of stderr lines
// checks that every one of those rows was told.
TEST_F(Extract, ProblemsAfterManyEmptyRowsKeepTheirRow) {
    // More empty rows than are kept in memory: they are told in order,
    // and the rows after them are counted right.
    std::string bytes = "Taxpayer id,Name line 1\r\n123456789,A\r\n";
    // A lone comma is a row of two empty values, which is an empty row.
    for (int i = 0; i < 70000; ++i) bytes += ",\r\n";
    bytes += "1,B\r\n,\r\n";
    const std::string csv = Csv(bytes);
    const BqdmResult r = Bqdm({"extract", "1099-a", "--from", csv});
    EXPECT_EQ(r.status, 1);
    const std::string tail =
        csv + ":70002: warning: empty row, skipped\n" + csv +
        ":70003:1 \"Taxpayer id\": maps to an invalid TIN \"1\" [invalid-tin]\n"
        "    expected TAXPAYER ID NUMBER - Enter as 9 digits, XX-XXXXXX, or XXX-XX-XXXX\n" +
        csv + ":70004: warning: empty row, skipped\n1 bad value in " + csv + "\n";
    // The size is asserted first, so that the substr after it cannot start before the text.
    ASSERT_GT(r.err.size(), tail.size());
    EXPECT_EQ(r.err.substr(r.err.size() - tail.size()), tail);
    // There are 70001 empty-row warnings (70000 plus row 70004), two lines for the bad TIN and one
    // summary line: 70004.
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 70000 + 4);
    // The empty rows are no records, so only the two rows with values count.
    EXPECT_EQ(r.out, "1099-A: 2 records, not written to " + Txt() +
                         " for its bad values (comma-separated, UTF-8)\n");
}

TEST_F(Extract, JsonGivesEachProblemsCsvRowAndColumn) {
    const std::string csv = Csv(kMangled);
    // The form is given as 1099-A here and as 1099-a in the other tests: both name the same form.
    const BqdmResult r = Bqdm({"extract", "1099-A", "--from", csv, "--json", "-o", (dir / "x.txt").string()});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "");
    const std::string x = Json((dir / "x.txt").string());
    const auto message = [&x](const std::string& at, const std::string& rest) {
        return "\"message\":\"EXTRACT = " + x + "\\u000d\\u000a\\u000d\\u000aRecord # " + at +
               "\\u000d\\u000aDestination field " + rest + "\"";
    };
    // The document check --json writes, each problem followed by its place in the CSV.
    EXPECT_EQ(
        r.out,
        "{\"schema\":1,\"extract\":\"" + x +
            "\",\"form\":\"1099-A\",\"records\":2,\"valid\":false,\"errors\":["
            "{\"line\":5,\"record\":1,\"field\":2,\"fieldIndex\":11,\"caption\":\"Taxpayer id\",\"value\":"
            "\"12345678\",\"code\":\"invalid-tin\"," +
            message("1, Field # 2", "\\\"Taxpayer id\\\" maps to an invalid TIN \\\"12345678\\\"") +
            ",\"hint\":\"leading zeros may have been lost: 012345678?\",\"csvRow\":2,\"csvColumn\":1,"
            "\"header\":\"Taxpayer id\"},"
            "{\"line\":6,\"record\":1,\"field\":3,\"fieldIndex\":14,\"caption\":\"Date of lender's "
            "acquisition\",\"value\":\"43105\",\"code\":\"invalid-date\"," +
            message("1, Field # 3",
                    "\\\"Date of lender's acquisition\\\" maps to an invalid (required) date \\\"43105\\\"") +
            ",\"hint\":\"43105 is the spreadsheet date serial of 01/05/2018; format the column as text "
            "MM/DD/YYYY\",\"csvRow\":2,\"csvColumn\":3,\"header\":\"Date of lender's acquisition\"},"
            "{\"line\":11,\"record\":2,\"field\":4,\"fieldIndex\":19,\"caption\":\"FMV of property\","
            "\"value\":\"x\",\"code\":\"invalid-currency\"," +
            message("2, Field # 4", "\\\"FMV of property\\\" maps to an invalid currency value \\\"x\\\"") +
            ",\"hint\":\"expected CURRENCY - Cannot be negative\",\"csvRow\":4,\"csvColumn\":4,\"header\":"
            "\"FMV of property\"}],"
            "\"warnings\":[{\"line\":null,\"record\":null,\"field\":null,\"fieldIndex\":null,\"caption\":"
            "null,"
            "\"value\":null,\"code\":\"empty-row\",\"message\":\"empty row, "
            "skipped\",\"hint\":\"\",\"csvRow\":3,"
            "\"csvColumn\":null,\"header\":null}],"
            "\"counts\":{\"empty-row\":1,\"invalid-currency\":1,\"invalid-date\":1,\"invalid-tin\":1},"
            "\"csv\":\"" +
            Json(csv) + "\",\"written\":false,\"delimiter\":\",\",\"encoding\":\"UTF-8\"}\n");
}

// A bad optional value is written empty with a warning instead of rejecting the extract, so status
// is 0 and the file is written. The negative proceeds pass without any message.
TEST_F(Extract, OptionalValuesMadeEmptyAreWarningsAndTheExtractIsValid) {
    // 1099-B "Date acquired" is an optional date.
    const std::string csv = Csv("Date acquired;Proceeds\n43105;-12.50\n");
    // The semicolons of the CSV are detected without --delimiter, as the "semicolon-separated" in
    // the summary line shows.
    const BqdmResult r = Bqdm({"extract", "1099-B", "--from", csv});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, csv +
                         ":2:1 \"Date acquired\": warning: invalid optional date, written empty \"43105\" "
                         "[date-emptied]\n"
                         "    43105 is the spreadsheet date serial of 01/05/2018; format the column as text "
                         "MM/DD/YYYY\n");
    EXPECT_EQ(r.out, "1099-B: 1 record written to " + Txt() + ", valid (semicolon-separated, UTF-8)\n");
}

// A column with a day-first date shows how its other dates were meant:
// those that read either way are one warning, told at the end at the first
// of them, its row counted past the empty rows.
TEST_F(Extract, DatesOfADayFirstColumnAreWarnedAsOneGroup) {
    const std::string csv = Csv("Date acquired;Proceeds\n05/01/2018;1\n;\n25/12/2018;2\n03/04/2018;3\n");
    const BqdmResult r = Bqdm({"extract", "1099-B", "--from", csv});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err,
              csv + ":3: warning: empty row, skipped\n" + csv +
                  ":4:1 \"Date acquired\": warning: invalid optional date, written empty \"25/12/2018\" "
                  "[date-emptied]\n    write the date as MM/DD/YYYY\n" +
                  csv +
                  ":2:1 \"Date acquired\": warning: read month first, though the column holds day-first "
                  "dates such as 25/12/2018 (line 6) \"05/01/2018\" [date-day-first]\n"
                  "    lines 4 and 8 hold dates that read either way; write the dates as MM/DD/YYYY\n");
    EXPECT_EQ(r.out, "1099-B: 3 records written to " + Txt() + ", valid (semicolon-separated, UTF-8)\n");
    // Without a day-first date nothing is told.
    const BqdmResult plain =
        Bqdm({"extract", "1099-B", "--from", Csv("Date acquired\n05/01/2018\n"), "--force"});
    EXPECT_EQ(plain.err, "");
}

// A quoted value holding a line break cannot become one line of the extract. The whole CSV is
// refused: nothing is printed on stdout, no records are counted and status is 1.
TEST_F(Extract, ACsvTheExtractCannotCarryWritesNothing) {
    const std::string csv = Csv("City,State\nA,\"B\nC\"\n");
    const BqdmResult r = Bqdm({"extract", "1099-MISC", "--from", csv});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, csv + ":2:2 \"State\": a value cannot hold a line break.\n");
    EXPECT_EQ(r.out, "");
    // In JSON the refusal is one csv-rejected error with no place fields. Delimiter and encoding
    // are null, as the CSV was never read as a table.
    const BqdmResult json = Bqdm({"extract", "1099-MISC", "--from", csv, "--json"});
    EXPECT_EQ(json.status, 1);
    EXPECT_EQ(
        json.out,
        "{\"schema\":1,\"extract\":\"" + Json(Txt()) +
            "\",\"form\":\"1099-MISC\",\"records\":0,\"valid\":false,\"errors\":[{\"line\":null,"
            "\"record\":null,\"field\":null,\"fieldIndex\":null,\"caption\":null,\"value\":null,\"code\":"
            "\"csv-rejected\",\"message\":\"" +
            Json(csv) +
            ":2:2 \\\"State\\\": a value cannot hold a line break.\",\"hint\":\"\",\"csvRow\":null,"
            "\"csvColumn\":null,\"header\":null}],\"warnings\":[],\"counts\":{\"csv-rejected\":1},\"csv\":"
            "\"" +
            Json(csv) + "\",\"written\":false,\"delimiter\":null,\"encoding\":null}\n");
    // Neither run left an extract or any other file beside the CSV.
    EXPECT_EQ(Entries(dir), std::vector<std::string>{"data.csv"});
}

// What spreadsheets save: "Unicode" text (UTF-16, tab-separated, with or
// without its byte-order mark), Excel's sep= line, and semicolons in a file
// whose captions hold commas. A NUL byte in a header does not cut the
// message short.
TEST_F(Extract, ReadsWhatSpreadsheetsSave) {
    // The é stays the single Windows-1252 byte 0xE9 in the extract, whichever encoding the CSV
    // came in.
    const std::string expected =
        "FORM 1099-MISC\r\nKEY 0401000000000000000000000000000000000000000\r\n{BEGIN DATA}\r\n"
        "Jos\xE9\r\n{END DATA}\r\n";
    // Widens each byte into a 16-bit unit whose high byte is zero, in big-endian or little-endian
    // order. This is enough here because é (0xE9) has the same number as a byte and as a code
    // unit.
    const auto utf16 = [](std::string_view text, bool big) {
        std::string out;
        for (const char c : text) {
            const char unit[2] = {big ? '\0' : c, big ? c : '\0'};
            out.append(unit, 2);
        }
        return out;
    };
    // "Name line 1\tCity" in UTF-16, the é as the unit 0x00E9.
    const std::string le = std::string("\xFF\xFE", 2) + utf16("Name line 1\r\nJos\xE9\r\n", false);
    const std::string be = utf16("Name line 1\r\nJos\xE9\r\n", true);
    for (const auto& [bytes, name] : {std::pair{le, "UTF-16LE"}, std::pair{be, "UTF-16BE"}}) {
        // --force is needed because the second pass replaces the data.txt written by the first.
        const BqdmResult r = Bqdm({"extract", "1099-MISC", "--from", Csv(bytes), "--force"});
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out,
                  "1099-MISC: 1 record written to " + Txt() + ", valid (comma-separated, " + name + ")\n");
        EXPECT_EQ(Read(Txt()), expected) << name;
    }
    const std::string tabs =
        std::string("\xFF\xFE", 2) + utf16("City\tName line 1\r\nBangor\tJos\xE9\r\n", false);
    const BqdmResult t = Bqdm({"extract", "1099-MISC", "--from", Csv(tabs), "--force"});
    EXPECT_EQ(t.out, "1099-MISC: 1 record written to " + Txt() + ", valid (tab-separated, UTF-16LE)\n");
    // sep=; names the delimiter and is no row: the header is row 1.
    const std::string sepCsv = Csv("sep=;\r\nName line 1;Rents\r\nA;x\r\n");
    const BqdmResult sep = Bqdm({"extract", "1099-MISC", "--from", sepCsv, "--force"});
    // Only the part of the message before the code in brackets is compared.
    EXPECT_EQ(sep.err.substr(0, sep.err.find(" [")),
              sepCsv + ":2:2 \"Rents\": maps to an invalid currency value \"x\"");
    // Every header names a field only when split at semicolons, though commas are as many.
    const BqdmResult semi =
        Bqdm({"extract", "1099-MISC", "--from",
              Csv("Foreign city, province, postal code;Name line 1\r\nX;Y\r\n"), "--force"});
    EXPECT_EQ(semi.status, 0) << semi.err;
    EXPECT_EQ(semi.out, "1099-MISC: 1 record written to " + Txt() + ", valid (semicolon-separated, UTF-8)\n");
    // The length 9 keeps the NUL and the bytes after it. Built from the literal alone, the string
    // would end at "Ci".
    const std::string nul = Csv(std::string("Ci\0ty\nA\n", 9));
    const BqdmResult n = Bqdm({"extract", "1099-MISC", "--from", nul, "--force"});
    EXPECT_EQ(n.status, 1);
    // The NUL is shown as \0 and the caption goes on after it. The 15 counts the characters of
    // :1:1 "Ci\0ty": that follow the path.
    EXPECT_EQ(n.err.substr(0, nul.size() + 15), nul + ":1:1 \"Ci\\0ty\": ");
}

// Status 3 is a file failure. The existing data.txt is left as "old" until --force is given.
TEST_F(Extract, NothingIsReplacedWithoutForce) {
    const std::string csv = Csv("City\nBangor\n");
    Write("data.txt", "old");
    const BqdmResult kept = Bqdm({"extract", "1099-MISC", "--from", csv});
    EXPECT_EQ(kept.status, 3);
    EXPECT_EQ(kept.err, "Cannot create file \"" + Txt() + "\". It exists; --force replaces it.\n");
    EXPECT_EQ(Read(Txt()), "old");
    EXPECT_EQ(Bqdm({"extract", "1099-MISC", "--from", csv, "--force"}).status, 0);
    EXPECT_EQ(Read(Txt()).substr(0, 16), "FORM 1099-MISC\r\n");
    // Not even with --force is the CSV itself replaced.
    const BqdmResult self = Bqdm({"extract", "1099-MISC", "--from", csv, "-o", csv, "--force"});
    EXPECT_EQ(self.status, 3);
    EXPECT_EQ(self.err,
              "Cannot create file \"" + csv + "\". It is the CSV being read; name the extract with -o.\n");
    EXPECT_EQ(Read(csv), "City\nBangor\n");
    // A header CSV neither.
    const BqdmResult header = Bqdm({"template", "1099-MISC", "--fields", "4", "--csv", "-o", csv});
    EXPECT_EQ(header.status, 3);
    EXPECT_EQ(header.err, "Cannot create file \"" + csv + "\". It exists; --force replaces it.\n");
    EXPECT_EQ(Bqdm({"template", "1099-MISC", "--fields", "4,6", "--csv", "-o", csv, "--force"}).status, 0);
    // Fields 4 and 6 of 1099-MISC are City and Zip code. In a file the header row ends in CR LF,
    // while on stdout (TemplateCsvPrintsTheHeaderRow) it ends in LF.
    EXPECT_EQ(Read(csv), "City,Zip code\r\n");
}

// "-" is standard input for --from and standard output for -o; what is
// told of an extract written to stdout goes to stderr.
TEST_F(Extract, DashIsStandardInputAndOutput) {
    const std::string csv = "Name line 1,Taxpayer id\r\nA,1\r\n";
    const std::string extract =
        "FORM 1099-MISC\r\nKEY 0401000000000010000000000000000000000000000\r\n{BEGIN DATA}\r\nA\r\n1\r\n"
        "{END DATA}\r\n";
    // On stdout the extract is printed despite its bad TIN, and the status is still 1. The
    // summary, "written to stdout", goes to stderr after the problems. A CSV from standard input
    // is named "(standard input)".
    const BqdmResult piped = Bqdm({"extract", "1099-misc", "--from", "-", "-o", "-"}, csv);
    EXPECT_EQ(piped.status, 1);
    EXPECT_EQ(piped.out, extract);
    EXPECT_EQ(
        piped.err,
        "(standard input):2:2 \"Taxpayer id\": maps to an invalid TIN \"1\" [invalid-tin]\n"
        "    expected TAXPAYER ID NUMBER - Enter as 9 digits, XX-XXXXXX, or XXX-XX-XXXX\n"
        "1 bad value in (standard input)\n1099-MISC: 1 record written to stdout (comma-separated, UTF-8)\n");
    const BqdmResult named = Bqdm({"extract", "1099-misc", "--from", "-", "-o", Txt()},
                                  "Name line 1,Taxpayer id\r\nA,123456789\r\n");
    EXPECT_EQ(named.out, "1099-MISC: 1 record written to " + Txt() + ", valid (comma-separated, UTF-8)\n");
    EXPECT_EQ(Read(Txt()).substr(Read(Txt()).size() - 28), "\r\nA\r\n123456789\r\n{END DATA}\r\n");
    // Without -o there is no CSV path to name the extract after, so the run is refused.
    EXPECT_EQ(Bqdm({"extract", "1099-misc", "--from", "-"}, csv).err,
              "bqdm extract: an extract from standard input needs a name: give -o EXTRACT (- for stdout)\n");
    EXPECT_EQ(Bqdm({"extract", "1099-misc", "--from", Csv(csv), "-o", "-", "--json"}).err,
              "bqdm extract: --json and -o - would both write to stdout\n");
}

// The message is built from DisplayedMessage and MissingFileText, so the wording follows the
// platform. The folder stays empty: no extract and no temporary file.
TEST_F(Extract, AMissingCsvIsAFileFailure) {
    const std::string csv = (dir / "none.csv").string();
    const BqdmResult r = Bqdm({"extract", "W-2", "--from", csv});
    EXPECT_EQ(r.status, 3);
    EXPECT_EQ(r.err, DisplayedMessage("Cannot open file \"" + csv + "\". " + MissingFileText()) + "\n");
    EXPECT_EQ(Entries(dir), std::vector<std::string>{});
}

#ifndef _WIN32
// The CSV is made readable and writable by its owner alone. The extract must get the same bits,
// with the type bits left out by the & perms::all.
TEST_F(Extract, TheExtractIsNoMoreOpenThanTheCsv) {
    const std::string csv = Csv("City\nBangor\n");
    fs::permissions(csv, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(Bqdm({"extract", "1099-MISC", "--from", csv}).status, 0);
    EXPECT_EQ(fs::status(Txt()).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
}
#endif

// Each usage error exits with 2, prints one line on stderr and nothing on stdout. W-3 is close
// enough to W-2 to be suggested.
TEST(ExtractUsage, WrongArgumentsExitWithTwo) {
    const struct {
        std::vector<std::string> args;
        const char* err;
    } cases[] = {
        {{"extract", "W-2"}, "bqdm extract: which spreadsheet? give --from DATA.csv\n"},
        {{"extract", "--from", "d.csv"}, "bqdm extract: which form? (see bqdm forms)\n"},
        {{"extract", "W-3", "--from", "d.csv"},
         "bqdm extract: unknown form 'W-3'; did you mean W-2? (see bqdm forms)\n"},
        {{"extract", "W-2", "--from"}, "bqdm extract: --from needs a value (DATA.csv)\n"},
        {{"extract", "W-2", "--from", "d.csv", "--delimiter", "ab"},
         "bqdm extract: --delimiter takes one character, such as ';', or 'tab'\n"},
        {{"extract", "W-2", "--from", "d.csv", "--encoding", "latin1"},
         "bqdm extract: --encoding takes utf-8 or windows-1252\n"},
    };
    for (const auto& c : cases) {
        const BqdmResult r = Bqdm(c.args);
        EXPECT_EQ(r.status, 2) << c.err;
        EXPECT_EQ(r.err, c.err);
        EXPECT_EQ(r.out, "");
    }
}

// On stdout the header row ends in LF. The caption holding commas is quoted, as a CSV needs.
TEST(ExtractUsage, TemplateCsvPrintsTheHeaderRow) {
    const BqdmResult r = Bqdm({"template", "1099-misc", "--fields", "0,9,11", "--csv"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "Name line 1,\"Foreign city, province, postal code\",Taxpayer id\n");
}

#ifndef _WIN32
// Uses BqdmFolder so that the merge's registry store goes to dir/config and nothing outside the
// test's folder is touched.
class ExtractWalkThrough : public BqdmFolder {};

// The README's steps: a header row to start from, rows filled in, the
// extract, and its merge output.
TEST_F(ExtractWalkThrough, FromSpreadsheetToMergeOutput) {
    const std::string csv = (dir / "misc.csv").string();
    // This header row names the fields 0, 11 and 18 of 1099-MISC.
    ASSERT_EQ(Bqdm({"template", "1099-MISC", "--fields", "0,11,18", "--csv", "-o", csv}).status, 0);
    // The row is appended by rewriting the file with its header. Its quoted name holds a comma,
    // its TIN is in XX-XXXXXXX form and its amount has a thousands comma.
    Write("misc.csv", Read(csv) + "\"Harbor Lane Rentals, LLC\",12-3456789,\"1,250.00\"\r\n");
    const BqdmResult extract = Bqdm({"extract", "1099-MISC", "--from", csv});
    EXPECT_EQ(extract.err, "");
    EXPECT_EQ(extract.status, 0);
    // misc.txt is the extract written beside misc.csv by the run before.
    EXPECT_EQ(Bqdm({"merge", (dir / "misc.txt").string()}).status, 0);
    // In the merge output the dashed TIN becomes EIN followed by the digits, and 1,250.00 becomes
    // 1250.00. The currency fields left out of the template are 0.00.
    EXPECT_EQ(
        Read(dir / "2018DM_misc.txt"),
        "\"Harbor Lane Rentals, LLC\",,,,,,,,,,EIN,123456789,,,,,,,1250.00,0.00,0.00,0.00,0.00,0.00,0.00,"
        "0.00,0.00,0.00,0.00,0.00,0.00,,0.00,0.00,,0.00,0.00,,,\r\n");
}
#endif

}  // namespace
}  // namespace bq
