/*
 * Supplies what all four completion scripts share: the commands to complete (the table's, then
 * help), the candidate words for each kind of completion, and command text reshaped for a script.
 * WriteCompletion hands a Shell to that shell's writer, and RunCompletion picks the Shell from the
 * position of its operand in kShellNames, so that array and the Shell enumerators must stay in the
 * same order.
 */
#include "cli/completion.h"

#include <algorithm>

#include "schema/form_catalogue.h"

namespace bq::cli {

void WriteCompletion(std::ostream& out, Shell shell) {
    switch (shell) {
        case Shell::Bash:
            return WriteBashCompletion(out);
        case Shell::Zsh:
            return WriteZshCompletion(out);
        case Shell::Fish:
            return WriteFishCompletion(out);
        case Shell::PowerShell:
            return WritePowerShellCompletion(out);
    }
}

std::vector<const Command*> CompletedCommands() {
    std::vector<const Command*> commands;
    for (const Command& c : Commands()) commands.push_back(&c);
    commands.push_back(&HelpCommand());
    return commands;
}

std::vector<std::string> OfferedWords(Completes what, std::string_view words) {
    std::vector<std::string> offered;
    switch (what) {
        case Completes::Nothing:
        case Completes::Files:
            break;
        case Completes::Forms:
            // Only forms from kFirstVisibleForm onwards are offered, the same names RunForms
            // lists.
            offered.assign(FormNames.begin() + kFirstVisibleForm, FormNames.end());
            break;
        case Completes::FormIndexes:
            // Indexes are offered for every form from 0, matching what CatalogueIndex accepts.
            for (int i = 0; i < kFormCount; ++i) offered.push_back(std::to_string(i));
            break;
        case Completes::Words:
            // `words` is split on single blanks: "a b" gives "a" and "b". Two blanks in a row
            // yield an empty word, and empty `words` yields none.
            for (size_t at = 0; at < words.size();) {
                const size_t end = std::min(words.find(' ', at), words.size());
                offered.emplace_back(words.substr(at, end - at));
                at = end + 1;
            }
            break;
        case Completes::Commands:
            for (const Command* c : CompletedCommands()) offered.emplace_back(c->name);
            break;
        case Completes::Shells:
            offered.assign(std::begin(kShellNames), std::end(kShellNames));
            break;
    }
    return offered;
}

std::string OperandName(const Command& command) {
    std::string_view s = command.synopsis;
    // The operand's name is the first word of the synopsis, without brackets or dots:
    // "[EXTRACT...]" becomes "EXTRACT".
    s = s.substr(0, std::min(s.find(' '), s.size()));
    std::string name;
    for (const char c : s)
        if (c != '[' && c != ']' && c != '.') name += c;
    return name;
}

std::string OneLine(std::string_view text) {
    std::string line(text);
    std::replace(line.begin(), line.end(), '\n', ' ');
    return line;
}

int RunCompletion(const Arguments& args, Streams& io) {
    if (args.operands.empty()) throw UsageError("which shell? bash, zsh, fish or powershell");
    const std::string& name = args.operands[0];
    // A name's index in kShellNames is taken as its Shell value.
    for (size_t i = 0; i < std::size(kShellNames); ++i)
        if (name == kShellNames[i]) {
            WriteCompletion(io.out, static_cast<Shell>(i));
            return kOk;
        }
    throw UsageError("unknown shell '" + name + "'; bqdm completes in bash, zsh, fish or powershell");
}

}  // namespace bq::cli
