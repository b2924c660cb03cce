// bqdm's manual page and completion scripts, as the build made them, against
// the command table and bqdm's own help: every command and option in each,
// every help text in the page as man shows it, and the bash script run by
// bash with the bash-completion functions. The JSON documents themselves are
// checked against their schema wherever a test has bqdm write one.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "cli/commands.h"
#include "cli/completion.h"
#include "cli/json_documents.h"
#include "tests/bqdm_fixture.h"

namespace bq {
namespace {

const std::filesystem::path kDocs = BQ_DOCS_DIR;

std::string Read(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// What the shell command `command` prints on stdout.
std::string Output(const std::string& command) {
    FILE* pipe = popen(command.c_str(), "r");
    std::string out;
    for (char piece[4096]; const size_t got = fread(piece, 1, sizeof piece, pipe);) out.append(piece, got);
    pclose(pipe);
    return out;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// `text` with every run of blanks and line breaks one blank, as a reader
// takes a filled paragraph.
std::string Words(std::string_view text) {
    std::string words;
    for (const char c : text) {
        const bool blank = c == ' ' || c == '\n' || c == '\t';
        if (!blank)
            words += c;
        else if (!words.empty() && words.back() != ' ')
            words += ' ';
    }
    if (!words.empty() && words.back() == ' ') words.pop_back();
    return words;
}

// Those of `texts` that `page` does not hold.
std::vector<std::string> MissingFrom(const std::string& page, const std::vector<std::string>& texts) {
    std::vector<std::string> missing;
    for (const std::string& t : texts)
        if (page.find(Words(t)) == std::string::npos) missing.push_back(t);
    return missing;
}

// What COMMAND --help shows, piece by piece as the page must hold it: the
// usage, the description, each option with its help, each example and the
// closing section's lines.
std::vector<std::string> HelpPieces(const std::string& help) {
    const std::vector<std::string> lines = Lines(help);
    std::vector<std::string> pieces{lines.at(0).substr(std::string_view("Usage: ").size()), ""};
    size_t i = 2;
    for (; !lines.at(i).empty(); ++i) pieces[1] += lines[i] + "\n";
    for (i += 2; !lines.at(i).empty(); ++i) {
        // An option's line; its help's further lines stand farther right.
        if (lines[i].find_first_not_of(' ') <= 6)
            pieces.push_back(lines[i]);
        else
            pieces.back() += "\n" + lines[i];
    }
    for (++i; i < lines.size(); ++i)
        if (!lines[i].empty() && lines[i] != "Examples:") pieces.push_back(lines[i]);
    return pieces;
}

TEST(ManualPage, HoldsWhatTheHelpOfBqdmAndOfEveryCommandShows) {
    const std::string page =
        Words(Output("groff -man -Tascii -P-cbou '" + (kDocs / "bqdm.1").string() + "'"));
    ASSERT_NE(page.find("NAME bqdm - the Brisquill data merge module (reporting year 2018) without windows"),
              std::string::npos)
        << page.substr(0, 300);
    std::vector<std::string> overview;
    for (const std::string& line : Lines(Bqdm({"--help"}).out)) {
        // The usage lines, and each command's summary as the sentence that opens its section.
        if (line.rfind("  bqdm ", 0) == 0 && line.find("--version") == std::string::npos)
            overview.push_back(line);
        else if (line.rfind("  ", 0) == 0 && line.find("  ", 2) != std::string::npos && line[2] != ' ')
            overview.push_back(Words(line.substr(line.find("  ", 2))) + ".");
    }
    EXPECT_EQ(overview.size(), 2 * cli::Commands().size() + 3);  // and the 3 examples
    EXPECT_EQ(MissingFrom(page, overview), std::vector<std::string>{});
    for (const cli::Command& c : cli::Commands()) {
        const std::vector<std::string> pieces = HelpPieces(Bqdm({std::string(c.name), "--help"}).out);
        EXPECT_EQ(MissingFrom(page, pieces), std::vector<std::string>{}) << c.name;
    }
    EXPECT_EQ(Bqdm({"--help"}).out.substr(Bqdm({"--help"}).out.rfind("Exit status:")),
              "Exit status: 0 done, 1 extract rejected, 2 usage error, 3 file or registry failure.\n");
    EXPECT_NE(page.find("EXIT STATUS 0 Done; for check and extract, the extract is valid. 1 The extract,"),
              std::string::npos);
}

// Every command and option of the table as each shell's script spells it.
TEST(Completion, ScriptsAreWhatBqdmCompletionPrintsAndNameEveryCommandAndOption) {
    const struct {
        std::string shell, file;
        std::string (*command)(std::string_view name);
        std::string (*option)(const cli::Option& o, bool alias);
    } scripts[] = {
        {"bash", "bqdm.bash", [](std::string_view n) { return std::string(4, ' ').append(n).append(")\n"); },
         [](const cli::Option& o, bool alias) {
             return alias ? std::string(" -") + o.alias : "--" + std::string(o.name);
         }},
        {"zsh", "_bqdm", [](std::string_view n) { return std::string(8, ' ').append(n).append(")\n"); },
         [](const cli::Option& o, bool alias) {
             return alias ? std::string("{-") + o.alias : "--" + std::string(o.name);
         }},
        {"fish", "bqdm.fish", [](std::string_view n) { return std::string("-a ").append(n).append(" -d"); },
         [](const cli::Option& o, bool alias) {
             return alias ? std::string(" -s ") + o.alias : " -l " + std::string(o.name);
         }},
        {"powershell", "bqdm.ps1",
         [](std::string_view n) { return std::string("'").append(n).append("' = @{"); },
         [](const cli::Option& o, bool alias) {
             return alias ? std::string("'-") + o.alias + "'" : "'--" + std::string(o.name) + "'";
         }},
    };
    for (const auto& s : scripts) {
        const std::string script = Read(kDocs / s.file);
        EXPECT_EQ(Bqdm({"completion", s.shell}).out, script) << s.shell;
        std::vector<std::string> missing;
        for (const cli::Command* c : cli::CompletedCommands()) {
            if (script.find(s.command(c->name)) == std::string::npos) missing.push_back(std::string(c->name));
            for (const cli::Option& o : cli::OptionsOf(*c))
                for (const bool alias : {false, true})
                    if ((!alias || o.alias) && script.find(s.option(o, alias)) == std::string::npos)
                        missing.push_back(std::string(c->name) + s.option(o, alias));
        }
        EXPECT_EQ(missing, std::vector<std::string>{}) << s.shell;
    }
}

// The completions of the last of `words` by the bash script, sorted, one a line.
std::string BashCompletes(const std::vector<std::string>& words) {
    std::string call =
        "bash -c '. /usr/share/bash-completion/bash_completion && . \"$0\" && COMP_WORDS=(\"$@\") "
        "COMP_CWORD=$(($# - 1)) COMP_LINE=\"$*\" && COMP_POINT=${#COMP_LINE} && _bqdm bqdm; "
        "printf \"%s\\n\" \"${COMPREPLY[@]}\" | LC_ALL=C sort' '" +
        (kDocs / "bqdm.bash").string() + "'";
    for (const std::string& w : words) call += " '" + w + "'";
    return Output(call);
}

TEST(Completion, BashOffersEachCommandsOptionsAndTheirValues) {
    for (const cli::Command* c : cli::CompletedCommands()) {
        std::vector<std::string> names;
        for (const cli::Option& o : cli::OptionsOf(*c)) names.push_back("--" + std::string(o.name));
        std::sort(names.begin(), names.end());
        std::string expected;
        for (const std::string& n : names) expected += n + "\n";
        EXPECT_EQ(BashCompletes({"bqdm", std::string(c->name), "--"}), expected) << c->name;
    }
    const struct {
        std::vector<std::string> words;
        std::string offered;
    } cases[] = {
        {{"bqdm", ""},
         "--help\n--version\n-V\n-"
         "h\ncheck\ncompletion\nextract\nfields\nforms\nhelp\nmerge\npreview\ntemplate\n"
         "types\n"},
        {{"bqdm", "fields", "1095-B"}, "1095-B\n1095-B\\ CI\n"},
        {{"bqdm", "template", "--fields", "0", "-o", "x", "W-2"}, "W-2\nW-2C\nW-2G\n"},
        {{"bqdm", "template", "W-2", "--fields="}, "all\n"},
        {{"bqdm", "fields", "--index", "3"}, "3\n30\n31\n32\n33\n34\n35\n36\n"},
        {{"bqdm", "extract", "W-2", "--delimiter", ""}, "\\,\n\\;\ntab\n"},
        {{"bqdm", "extract", "W-2", "--encoding", ""}, "utf-8\nwindows-1252\n"},
        {{"bqdm", "merge", "-"},
         "--color\n--help\n--jobs\n--json\n--max-problems\n--no-registry\n--output-dir\n--quiet\n"
         "--recursive\n--strict\n-h\n-j\n-q\n"},
        {{"bqdm", "help", "c"}, "check\ncompletion\n"},
        {{"bqdm", "completion", ""}, "bash\nfish\npowershell\nzsh\n"},
        // A number, or an operand too many: nothing to offer.
        {{"bqdm", "check", "--max-problems", ""}, "\n"},
        {{"bqdm", "fields", "W-2", ""}, "\n"},
    };
    for (const auto& c : cases) EXPECT_EQ(BashCompletes(c.words), c.offered) << c.words[1];
}

TEST(JsonSchema, DescribesTheDocumentOfEveryCommandThatTakesJson) {
    std::vector<std::string_view> withJson, documented;
    for (const cli::Command& c : cli::Commands())
        for (const cli::Option& o : c.options)
            if (o.name == cli::option::kJson) withJson.push_back(c.name);
    for (const cli::JsonObject& d : cli::JsonDocuments()) documented.push_back(d.name);
    EXPECT_EQ(documented, withJson);
    // What bqdm does not write fails with the validator's message.
    EXPECT_EQ(test::SchemaMismatch("fields", "{\"form\":\"W-2\",\"index\":30,\"fields\":[],\"more\":1}"),
              "fields --json at /: Additional properties are not allowed ('more' was unexpected)\n");
    EXPECT_EQ(test::SchemaMismatch("check", Bqdm({"fields", "W-2", "--json"}).out),
              "check --json at /: 'schema' is a required property\n");
    EXPECT_EQ(test::SchemaMismatch("fields", Bqdm({"fields", "W-2", "--json"}).out), "");
}

}  // namespace
}  // namespace bq
