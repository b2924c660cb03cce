// The commands of bqdm with their options and help texts, and its exit
// statuses. A new command is one entry here and its Run function; bqdm's
// help, its manual page and its completions are all made from this table.
#include "cli/commands.h"
#include "schema/form_catalogue.h"

namespace bq::cli {
namespace {

// Shared by extract, check and merge, with no short alias (0). The shell offers the three words;
// SetColours rejects any other value.
constexpr Option kColorOption{option::kColor,
                              0,
                              "WHEN",
                              "colour errors, warnings and paths: auto (on a terminal,\n"
                              "unless NO_COLOR is set), always or never",
                              Completes::Words,
                              "auto always never"};

// An empty value name makes a flag: OptionLabel prints no value after "--json", and the option
// takes none. --index reaches the hidden forms, which a FORM operand cannot, since
// VisibleFormNamed refuses them.
constexpr Option kFieldsOptions[] = {
    {option::kIndex, 0, "N", "a catalogue index from 0 to 36 instead of FORM, the hidden forms too",
     Completes::FormIndexes},
    {option::kJson, 0, "", "the field list as one JSON document"},
};

// Each "\n" in a help text starts a continuation line, which PrintCommandHelp indents under the
// first line. --fields offers only "all" as a completion; indexes, ranges and captions are typed.
constexpr Option kTemplateOptions[] = {
    {option::kFields, 0, "LIST",
     "the ticked fields, comma-separated: indexes (from 0), ranges\n"
     "(0-5) or captions (as a CSV quotes them); or 'all'",
     Completes::Words, "all"},
    {option::kOutput, 'o', "FILE",
     "write the template to FILE (- for stdout), every line followed\n"
     "by CR LF; an existing FILE is replaced only with --force",
     Completes::Files},
    {option::kCsv, 0, "",
     "the first row of a spreadsheet instead: the captions of the\n"
     "fields, comma-separated"},
    {option::kForce, 0, "", "replace FILE if it exists, atomically"},
};

// --output repeats template's name and alias, but each table can give it its own value name and
// help. kColorOption comes last, so it is listed just before --help.
constexpr Option kExtractOptions[] = {
    {option::kFrom, 0, "DATA.csv", "the spreadsheet's CSV (- for stdin); its first row names the columns",
     Completes::Files},
    {option::kOutput, 'o', "EXTRACT",
     "the extract to write (- for stdout; DATA.txt beside the CSV otherwise)", Completes::Files},
    {option::kForce, 0, "", "replace EXTRACT if it exists"},
    {option::kDelimiter, 0, "C", "',', ';' or 'tab'; told from the first row otherwise", Completes::Words,
     ", ; tab"},
    {option::kEncoding, 0, "E", "utf-8 or windows-1252; told from the bytes otherwise", Completes::Words,
     "utf-8 windows-1252"},
    {option::kJson, 0, "", "the report as one JSON document on stdout"},
    kColorOption,
};

// preview's only option. The number of records shown when it is absent is stated in this help
// text.
constexpr Option kPreviewOptions[] = {
    {option::kRecords, 0, "N", "how many records to show (3 unless given)"},
};

// Used by check. merge declares its own --quiet with the same name and alias but a wider meaning,
// so the two helps differ.
constexpr Option kQuietOption{option::kQuiet, 'q', "", "draw no progress bar"};

// Shared by check and merge, so both describe warnings and the problem limit with the same words.
constexpr Option kStrictOption{option::kStrict, 0, "", "warnings fail the run (status 1)"};
// The two lines of help print as a first line beside the label and one continuation line.
constexpr Option kMaxProblemsOption{option::kMaxProblems, 0, "N",
                                    "show at most N problems (100 unless given; 0: all),\n"
                                    "then how many more and the counts per field"};

// Shared by check and merge, like the jobs option below.
constexpr Option kRecursiveOption{option::kRecursive, 0, "", "with a folder: its subfolders' extracts too"};
// The short alias j shows as "-j, --jobs N" in help.
constexpr Option kJobsOption{option::kJobs, 'j', "N",
                             "with several extracts: do N at a time (one per core unless\n"
                             "given); what is printed is the same whatever N"};

// This order is the order check --help lists them in; OptionsOf adds --help after kColorOption.
constexpr Option kCheckOptions[] = {
    {option::kAll, 0, "",
     "report every problem, each with its line, code and hint, not only\n"
     "the first bad value; then the counts per code"},
    {option::kJson, 0, "",
     "the report as one JSON document on stdout; with several extracts\n"
     "one a line (JSON Lines), in argument order"},
    kStrictOption,
    kMaxProblemsOption,
    kQuietOption,
    kRecursiveOption,
    kJobsOption,
    kColorOption,
};

// merge alone has --output-dir and --no-registry; the rest repeats check's shared options apart
// from --all.
constexpr Option kMergeOptions[] = {
    kStrictOption,
    kMaxProblemsOption,
    {option::kQuiet, 'q', "", "print nothing but problems: no progress bar, no instructions"},
    kRecursiveOption,
    kJobsOption,
    {option::kJson, 0, "",
     "a JSON document a line on stdout, one per extract, as check --json\n"
     "writes it, with \"output\" and \"textDirectory\""},
    {option::kOutputDir, 0, "DIR",
     "write the outputs into DIR under the same names, and record DIR\n"
     "as TextDirectory",
     Completes::Files},
    {option::kNoRegistry, 0, "", "write the outputs without recording TextDirectory"},
    kColorOption,
};

// Array order is the order of bqdm --help and of FindCommand's search, so names must differ.
// Designated initializers must follow Command's declaration order. Summaries carry no final period
// because PrintCommandHelp adds one. Each help text ends in "\n" because PrintCommandHelp writes
// "\nOptions:" right after it, leaving one blank line. static_cast<size_t>(-1) is the largest
// size_t, so check and merge take any number of operands.
constexpr Command kCommands[] = {
    {.name = "forms",
     .synopsis = "",
     .summary = "list the forms an extract can name",
     .help = "Prints the forms of the selector, one name a line, in catalogue order.\n",
     .options = {},
     .maxOperands = 0,
     .examples = "bqdm forms\n",
     .run = RunForms},
    {.name = "fields",
     .synopsis = "FORM | --index N [--json]",
     .summary = "list a form's destination fields",
     .help = "Prints one line per field: INDEX<TAB>TYPE CODE<TAB>CAPTION, index from 0.\n"
             "FORM is a form name in any letter case.\n",
     .options = kFieldsOptions,
     .maxOperands = 1,
     .operands = Completes::Forms,
     .examples = "bqdm fields 1099-MISC\n"
                 "bqdm fields --index 0\n"
                 "bqdm fields w-2 --json\n",
     .run = RunFields,
     .moreHelp = PrintTypeCodeLegend},
    {.name = "types",
     .synopsis = "",
     .summary = "explain the field type codes",
     .help = "Prints every type code with its hint, what its values become (worked\n"
             "out by the value rules on sample values), what it rejects, and the\n"
             "value an output row holds when the extract gives none.\n",
     .options = {},
     .maxOperands = 0,
     .examples = "bqdm types\n",
     .run = RunTypes},
    {.name = "template",
     .synopsis = "FORM --fields LIST [--csv] [-o FILE] [--force]",
     .summary = "print or save the data extract template",
     .help = "Prints the template of FORM for the fields of LIST; at least one field\n"
             "is needed.\n",
     .options = kTemplateOptions,
     .maxOperands = 1,
     .operands = Completes::Forms,
     .examples = "bqdm template W-2 --fields 0,3,5\n"
                 "bqdm template 1099-MISC --fields=all -o \"FORM 1099-MISC TEMPLATE.txt\"\n"
                 "bqdm template 1099-MISC --fields 0,2,11,18 --csv -o misc.csv\n",
     .run = RunTemplate},
    {.name = "extract",
     .synopsis = "FORM --from DATA.csv [-o EXTRACT] [--force] [--delimiter C] [--encoding E] [--json]",
     .summary = "make an extract from a spreadsheet's CSV",
     .help = "The first row of DATA.csv names the columns, each by a field's caption\n"
             "(letter case and blanks aside) or by #INDEX (see bqdm fields); every\n"
             "later row is one record, and empty rows are skipped. Makes EXTRACT,\n"
             "verifies it and reports each problem as DATA.csv:ROW:COLUMN; EXTRACT is\n"
             "written only when no value is rejected (to stdout, as it is made). Exit 0\n"
             "when the extract is valid, 1 when the CSV or a value in it is rejected.\n",
     .options = kExtractOptions,
     .maxOperands = 1,
     .operands = Completes::Forms,
     .examples = "bqdm extract 1099-MISC --from misc.csv\n"
                 "bqdm extract w-2 --from=w2.csv -o w2.txt --force --json\n",
     .run = RunExtract},
    {.name = "check",
     .synopsis =
         "EXTRACT... | - [--all] [--json] [--strict] [--max-problems N] [--quiet] [--recursive] [-j N]",
     .summary = "verify an extract without writing anything",
     .help = "Exit 0 when the extract is valid (a one-line summary on stdout), 1 when\n"
             "it is rejected (the message on stderr). - reads the extract from\n"
             "standard input. Warnings tell what the rules did quietly (an invalid\n"
             "optional date written empty, a spreadsheet date serial, a dropped\n"
             "minus sign...); they never change the output.\n"
             "Several extracts, a folder or a pattern (*, ?, [...]) are checked one\n"
             "by one: a line each on stdout, a summary, and the worst status (3 when\n"
             "one could not be read, 1 when one was rejected). A folder's hidden\n"
             "files and 2018DM_ outputs are skipped.\n",
     .options = kCheckOptions,
     .maxOperands = static_cast<size_t>(-1),
     .operands = Completes::Files,
     .examples = "bqdm check EXTRACT.txt\n"
                 "bqdm check --all --json EXTRACT.txt\n"
                 "producer | bqdm check -\n",
     .run = RunCheck},
    {.name = "merge",
     .synopsis = "EXTRACT... [--strict] [--max-problems N] [--quiet] [--recursive] [-j N] [--json] "
                 "[--output-dir DIR] [--no-registry]",
     .summary = "verify an extract and write its merge output",
     .help = "Verifies EXTRACT, writes the merge output next to it (2018DM_ + its\n"
             "file name), records the folder as TextDirectory and prints the import\n"
             "instructions on stdout.\n"
             "Several extracts, a folder or a pattern are merged one by one: a line\n"
             "per output written, a summary, then the import instructions once.\n",
     .options = kMergeOptions,
     .maxOperands = static_cast<size_t>(-1),
     .operands = Completes::Files,
     .examples = "bqdm merge EXTRACT.txt\n"
                 "bqdm merge in/ --quiet --output-dir out/\n"
                 "bqdm merge \"in\\client*.txt\" --no-registry\n"
                 "bqdm merge -- -leading-dash.txt\n",
     .run = RunMerge},
    {.name = "preview",
     .synopsis = "EXTRACT [--records N]",
     .summary = "show the first records field by field",
     .help = "Shows the first N records of EXTRACT field by field: the line of each\n"
             "value, its field's index and caption, the value as read and as written\n"
             "to the merge output, and any problem with its code.\n",
     .options = kPreviewOptions,
     .maxOperands = 1,
     .operands = Completes::Files,
     .examples = "bqdm preview w2.txt\n"
                 "bqdm preview w2.txt --records 1\n",
     .run = RunPreview},
    {.name = "completion",
     .synopsis = "SHELL",
     .summary = "print the completion script of a shell",
     .help = "Prints the script that completes bqdm's commands, options, form names\n"
             "and files in SHELL: bash, zsh, fish or powershell. Save it where the\n"
             "shell looks for completions (zsh: as _bqdm in a folder of $fpath), or\n"
             "load it at each start.\n",
     .options = {},
     .maxOperands = 1,
     .operands = Completes::Shells,
     .examples = "bqdm completion bash > ~/.local/share/bash-completion/completions/bqdm\n"
                 "bqdm completion zsh > ~/.zfunc/_bqdm\n"
                 "bqdm completion fish > ~/.config/fish/completions/bqdm.fish\n"
                 "bqdm completion powershell | Out-String | Invoke-Expression\n",
     .run = RunCompletion},
};

// Not in kCommands: bqdm --help lists it on a line of its own, and
// bqdm help --help is the overview itself.
constexpr Command kHelpCommand{.name = "help",
                               .synopsis = "[COMMAND]",
                               .summary = "describe a command",
                               .help =
                                   "Prints what bqdm COMMAND --help prints; without COMMAND, what\n"
                                   "bqdm --help prints.\n",
                               .options = {},
                               .maxOperands = 1,
                               .operands = Completes::Commands,
                               .examples = "bqdm help check\n",
                               .run = nullptr};

// Listed from 0 upward, as PrintHelp's separators require. The brief goes to bqdm --help; each
// "\n" in a meaning starts another line.
constexpr ExitStatusText kExitStatuses[] = {
    {kOk, "done", "Done; for check and extract, the extract is valid."},
    {kRejected, "extract rejected",
     "The extract, or for extract the CSV or a value in it, was rejected; with\n"
     "--strict, a warning was found."},
    {kUsage, "usage error",
     "Usage error: an unknown command, form, option or field index, a missing\n"
     "argument or one too many."},
    {kIoFailure, "file or registry failure",
     "A file, the registry value or standard output could not be read or\n"
     "written. Files already written are kept."},
};

}  // namespace

// A copy of the command's own options with kHelpOption appended, so forms, types and completion,
// which have none, still list --help.
std::vector<Option> OptionsOf(const Command& command) {
    std::vector<Option> options(command.options.begin(), command.options.end());
    options.push_back(kHelpOption);
    return options;
}

// The reporting year comes from kReportingYear, as in the --version line. PrintHelp puts this
// after "bqdm - ".
std::string Title() {
    return "the Brisquill data merge module (reporting year " + std::string(kReportingYear) +
           ") without windows";
}

// A span over the constexpr array, whose static storage keeps the span and every string_view in it
// valid for the whole run.
std::span<const Command> Commands() { return kCommands; }

// Printed under Examples in bqdm --help through PrintIndented, which needs each line to end with
// "\n".
std::string_view OverviewExamples() {
    return "bqdm fields 1099-MISC\n"
           "bqdm template W-2 --fields 0,3,5 -o \"FORM W-2 TEMPLATE.txt\"\n"
           "bqdm check EXTRACT.txt\n";
}

// Its run is null and never called: Run sends "help" to RunHelp before the table is searched.
// PrintHelp takes its usage line from here, and UnknownCommand suggests its name.
const Command& HelpCommand() { return kHelpCommand; }

// A span over kExitStatuses, which lives for the whole run, as Commands' array does.
std::span<const ExitStatusText> ExitStatuses() { return kExitStatuses; }

}  // namespace bq::cli
