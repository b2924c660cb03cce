/*
 * Dispatches bqdm's command line and builds its help from the command table. Run handles help and
 * version itself, finds any other command by its exact name, and passes the remaining arguments to
 * RunCommand. RunCommand parses options, applies --color, runs the command and turns every
 * exception it lets out into an exit status. The overview and per-command help align their columns
 * to the widest name or option label. The rest are helpers the commands share: usage lines, "did
 * you mean" suggestions by edit distance, form lookup by name, opening --output-dir, and writing
 * system messages to stderr with stray line breaks escaped on a terminal.
 */
#include "cli/cli.h"

#include <algorithm>
#include <new>
#include <ostream>

#include "cli/commands.h"
#include "cli/version.h"
#include "platform/error.h"
#include "platform/paths.h"
#include "schema/form_catalogue.h"
#include "schema/text.h"
#include "shell/messages.h"

namespace bq::cli {
namespace {

// Exact, case-sensitive match, first hit wins. "help" is not in the table, so Run and RunHelp deal
// with it before calling this; null means unknown.
const Command* FindCommand(std::string_view name) {
    for (const Command& c : Commands())
        if (c.name == name) return &c;
    return nullptr;
}

// `text`'s lines, each after `indent`.
void PrintIndented(std::ostream& out, std::string_view text, std::string_view indent) {
    // A trailing "\n" ends the loop without an extra empty line: for "a\nb\n" it prints "a" and
    // "b", and at reaches 4, the size. Empty text prints nothing, and a last line without "\n"
    // still gets one.
    for (size_t at = 0; at < text.size();) {
        // find gives npos when no break is left; min turns that into the size, so the last line
        // runs to the end.
        const size_t end = std::min(text.find('\n', at), text.size());
        out << indent << text.substr(at, end - at) << "\n";
        at = end + 1;
    }
}

void PrintHelp(std::ostream& out) {
    out << "bqdm - " << Title() << "\n\nUsage:\n";
    for (const Command& c : Commands()) out << "  " << UsageLine(c) << "\n";
    out << "  " << UsageLine(HelpCommand()) << " | --help | --version\n\nCommands:\n";
    size_t width = 0;
    // The name column is the widest name plus two spaces: with "forms" and "completion" (10),
    // "forms" is followed by 7 spaces.
    for (const Command& c : Commands()) width = std::max(width, c.name.size());
    for (const Command& c : Commands())
        out << "  " << c.name << std::string(width + 2 - c.name.size(), ' ') << c.summary << "\n";
    out << "\nExamples:\n";
    PrintIndented(out, OverviewExamples(), "  ");
    out << "\nbqdm help COMMAND (or bqdm COMMAND --help) describes a command.\nExit status:";
    // Only kOk gets a leading space and every later status a comma, so this relies on ExitStatuses
    // starting at 0: " 0 done, 1 extract rejected, ...".
    for (const ExitStatusText& s : ExitStatuses())
        out << (s.status == kOk ? " " : ", ") << s.status << " " << s.brief;
    out << ".\n";
}

// "-o, --output FILE" or "    --all": an option as its help lists it.
std::string OptionLabel(const Option& o) {
    // Without a short alias, four spaces stand where "-o, " would be, so every "--" starts in the
    // same column.
    std::string label = o.alias ? std::string{'-', o.alias, ',', ' '} : "    ";
    label.append("--").append(o.name);
    if (!o.value.empty()) label.append(" ").append(o.value);
    return label;
}

// Each option's first help line goes beside its label. Later lines are indented by width + 4 (two
// leading spaces, the label column, two spaces of gap), so they start under that first line.
void PrintCommandHelp(const Command& c, std::ostream& out) {
    out << "Usage: " << UsageLine(c) << "\n\n" << c.summary << ".\n" << c.help << "\nOptions:\n";
    const std::vector<Option> options = OptionsOf(c);
    size_t width = 0;
    for (const Option& o : options) width = std::max(width, OptionLabel(o).size());
    for (const Option& o : options) {
        const std::string label = OptionLabel(o);
        // The whole help when it has no line break.
        const size_t firstLine = std::min(o.help.find('\n'), o.help.size());
        out << "  " << label << std::string(width + 2 - label.size(), ' ') << o.help.substr(0, firstLine)
            << "\n";
        if (firstLine < o.help.size())
            PrintIndented(out, o.help.substr(firstLine + 1), std::string(width + 4, ' '));
    }
    out << "\nExamples:\n";
    PrintIndented(out, c.examples, "  ");
    if (c.moreHelp) {
        out << "\n";
        c.moreHelp(out);
    }
}

// Reports a usage error of `command` as its one line; the status to exit with.
int UsageFailure(std::ostream& err, std::string_view command, std::string_view message) {
    // Gives "bqdm check: message", or "bqdm: message" when the command is empty, as UnknownCommand
    // passes it.
    err << "bqdm" << (command.empty() ? "" : " ") << command << ": " << message << "\n";
    return kUsage;
}

int UnknownCommand(std::ostream& err, std::string_view name) {
    // "help" is a candidate too, so "hepl" is answered with a suggestion of help.
    std::vector<std::string_view> names{HelpCommand().name};
    for (const Command& c : Commands()) names.push_back(c.name);
    return UsageFailure(
        err, "",
        "unknown command '" + std::string(name) + "'" + DidYouMean(name, names) + " (see bqdm --help)");
}

// Paints `io` as --color=WHEN says: auto (the default) on a terminal that
// shows colours unless NO_COLOR is set, always, or never.
void SetColours(const Arguments& args, Streams& io) {
    // Without the option it is auto. Any other word throws UsageError, which RunCommand reports
    // with status 2.
    const std::string when = args.Value(option::kColor).value_or("auto");
    if (when != "auto" && when != "always" && when != "never")
        throw UsageError("--color takes auto, always or never, not '" + when + "'");
    const auto painting = [&](bool shows) {
        // always paints regardless of the terminal; auto needs a stream that shows colours and
        // NO_COLOR unset; never paints nothing.
        return when == "always" || (when == "auto" && shows && !io.console.noColour);
    };
    if (painting(io.console.outShowsColour))
        io.outPaint = Painter(io.console.outRaw ? *io.console.outRaw : io.out);
    if (painting(io.console.errShowsColour)) io.errPaint = Painter(io.console.bar ? *io.console.bar : io.err);
}

// The one place where what a command lets out becomes its exit status.
int RunCommand(const Command& command, const std::vector<std::string>& args, Streams& io) {
    try {
        // Parsing comes first, so a bad option is a usage error before anything runs; --help then
        // wins over every other option and skips colours and the command.
        const Arguments parsed = ParseArguments(args, command.options, command.maxOperands);
        if (parsed.Has(kHelpOption.name)) {
            PrintCommandHelp(command, io.out);
            return kOk;
        }
        SetColours(parsed, io);
        return command.run(parsed, io);
    } catch (const UsageError& e) {
        // UsageError is no Error, so it reaches only this handler.
        return UsageFailure(io.err, command.name, e.message);
    } catch (const Failure& e) {
        // The arguments go along so that a file name's own line breaks are escaped in the message.
        ReportMessage(io, e.what(), args);
        return e.status;
    } catch (const FileError& e) {
        ReportMessage(io, e.what(), args);
        return kIoFailure;
    } catch (const Error& e) {
        ReportMessage(io, e.what(), args);
        return kRejected;
    } catch (const std::bad_alloc&) {
        ReportMessage(io, kOutOfMemory);
        return kIoFailure;
    }
}

// bqdm help [COMMAND]: what bqdm COMMAND --help prints, or bqdm --help without COMMAND.
int RunHelp(const std::vector<std::string>& args, Streams& io) {
    try {
        // No options of its own and at most one operand; a parsing error is reported as "bqdm
        // help: ...".
        const Arguments parsed = ParseArguments(args, {}, 1);
        // "help help" asks what help does: the same overview.
        if (parsed.operands.empty() || parsed.Has(kHelpOption.name) || parsed.operands[0] == "help") {
            PrintHelp(io.out);
            return kOk;
        }
        const Command* command = FindCommand(parsed.operands[0]);
        if (!command) return UnknownCommand(io.err, parsed.operands[0]);
        PrintCommandHelp(*command, io.out);
        return kOk;
    } catch (const UsageError& e) {
        return UsageFailure(io.err, "help", e.message);
    }
}

}  // namespace

// With no arguments the overview goes to stderr and the status is 2. "--help check", "-h check"
// and "help check" all go to RunHelp and print check's help.
int Run(const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err,
        const Console& console) {
    Streams io{in, out, err, console};
    if (args.empty()) {
        PrintHelp(err);
        return kUsage;
    }
    // The command name is dropped, so a command sees only its own arguments.
    const std::vector<std::string> rest(args.begin() + 1, args.end());
    if (args[0] == "--help" || args[0] == "-h" || args[0] == "help") return RunHelp(rest, io);
    if (args[0] == "--version" || args[0] == "-V") {
        out << "bqdm " << kVersion << " (BQ2018DM, reporting year " << kReportingYear << ")\n";
        return kOk;
    }
    const Command* command = FindCommand(args[0]);
    if (!command) return UnknownCommand(err, args[0]);
    return RunCommand(*command, rest, io);
}

std::string UsageLine(const Command& c) {
    // No trailing space when the synopsis is empty: "bqdm forms", but "bqdm help [COMMAND]".
    return "bqdm " + std::string(c.name) + (c.synopsis.empty() ? "" : " ") + std::string(c.synopsis);
}

std::unique_ptr<Folder> OutputFolder(const Arguments& args) {
    const std::optional<std::string> dir = args.Value(option::kOutputDir);
    // Absent option: null, and the outputs go beside their extracts. An empty value, as in
    // --output-dir=, is a usage error.
    if (!dir) return nullptr;
    if (dir->empty()) throw UsageError("--output-dir needs a folder");
    std::string path = AbsolutePath(*dir);
    // A Folder is opened from a path's folder part: DIR with its separator.
    if (FolderPart(path) != path) path += PathSeparators().front();
    // An Error while opening becomes Failure with kIoFailure, exit 3.
    return AsIoFailure([&path] { return std::make_unique<Folder>(path); });
}

std::string BreaksShown(std::string_view text) {
    std::string shown;
    for (const char c : text) {
        // Each CR becomes the four characters \x0d and each LF \x0a: "a\r\nb" becomes
        // "a\x0d\x0ab".
        if (c == '\r' || c == '\n')
            shown += c == '\r' ? "\\x0d" : "\\x0a";
        else
            shown += c;
    }
    return shown;
}

void ReportMessage(Streams& io, std::string_view message, std::span<const std::string> outside) {
    std::string text = DisplayedMessage(message);
    // Off a terminal nothing is escaped; only WithNewlines is applied.
    if (!io.console.errIsTerminal) {
        io.errPaint.Put(io.err, Ink::Red, WithNewlines(text, "\n"));
        io.err << "\n";
        return;
    }
    for (const std::string& named : outside) {
        // An argument holding CR or LF is replaced by its escaped form wherever it occurs, so a
        // file name cannot forge lines of the message.
        if (named.find_first_of("\r\n") == std::string::npos) continue;
        const std::string shown = BreaksShown(named);
        // The search resumes after the inserted text. That text holds no CR or LF, so it cannot
        // match again.
        for (size_t at = text.find(named); at != std::string::npos; at = text.find(named, at + shown.size()))
            text.replace(at, named.size(), shown);
    }
    std::string lines;
    // Only a CR LF pair stays a line break; a lone CR or LF is escaped: "x\ry\r\nz" becomes
    // "x\x0dy", then a line "z".
    for (size_t i = 0; i < text.size(); ++i) {
        // At the last character only one character is compared, which never equals two, so a final
        // lone CR is escaped.
        if (text.compare(i, 2, "\r\n") == 0) {
            lines += '\n';
            ++i;
        } else {
            lines += BreaksShown(text.substr(i, 1));
        }
    }
    io.errPaint.Put(io.err, Ink::Red, lines);
    io.err << "\n";
}

std::string DidYouMean(std::string_view typed, const std::vector<std::string_view>& known,
                       std::string_view prefix) {
    // Farther than this is no slip of the keyboard.
    const size_t slip = std::clamp<size_t>((typed.size() + 2) / 3, 1, 3);
    const std::string wanted = UpperCaseAscii(typed);
    std::string_view best;
    size_t bestDistance = slip + 1;
    for (std::string_view name : known) {
        const size_t d = EditDistance(wanted, UpperCaseAscii(name), slip);
        // A strict less-than keeps the earlier of equally near names.
        if (d < bestDistance) best = name, bestDistance = d;
    }
    // Distance 0 means a name already matches apart from letter case; no suggestion is made then.
    if (best.empty() || bestDistance == 0) return {};
    return "; did you mean " + std::string(prefix) + std::string(best) + "?";
}

int VisibleFormNamed(std::string_view name) {
    const int index = FindFormIndex(UpperCaseAscii(name));
    // Any index below kFirstVisibleForm is refused, including the hidden forms. Suggestions come
    // only from the visible names, so a hidden name is never offered.
    if (index < kFirstVisibleForm) {
        const std::vector<std::string_view> forms(FormNames.begin() + kFirstVisibleForm, FormNames.end());
        throw UsageError("unknown form '" + std::string(name) + "'" + DidYouMean(name, forms) +
                         " (see bqdm forms)");
    }
    return index;
}

}  // namespace bq::cli
