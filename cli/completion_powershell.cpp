// The PowerShell completion script: an argument completer for bqdm and
// bqdm.exe over a table of every command's options and operands. Where it
// offers nothing, PowerShell completes file names itself.
#include <string>

#include "cli/completion.h"

namespace bq::cli {
namespace {

// `text` as a single-quoted PowerShell string.
std::string Quoted(std::string_view text) {
    // Each single quote inside is doubled, which is how a single-quoted PowerShell string holds
    // one: it's becomes 'it''s'.
    std::string quoted = "'";
    for (const char c : text) quoted += c == '\'' ? std::string("''") : std::string(1, c);
    return quoted + "'";
}

// `words` as a PowerShell array.
std::string Array(const std::vector<std::string>& words) {
    std::string array = "@(";
    // The separator goes before every word but the first, because the string is longer than "@("
    // only once a word follows it: {"a", "b"} gives @('a', 'b'), and no words give @().
    for (const std::string& w : words) array += (array.size() > 2 ? ", " : "") + Quoted(w);
    return array + ")";
}

// One command's entry: its options with their help, those taking a value
// with the words offered for it, and its operands.
void WriteCommand(std::ostream& out, const Command& c) {
    // The options table is [ordered] so the script offers options in the command table's order.
    // Its keys are the completion texts and its values the tooltips, so a long option and its
    // alias each get a key with the same help.
    out << "        " << Quoted(c.name) << " = @{\n            options = [ordered]@{";
    for (const Option& o : OptionsOf(c)) {
        out << "\n                " << Quoted("--" + std::string(o.name)) << " = " << Quoted(OneLine(o.help));
        if (o.alias) out << "; " << Quoted(std::string{'-', o.alias}) << " = " << Quoted(OneLine(o.help));
    }
    out << "\n            }\n            values = @{";
    // Only options that take a value appear here. The script offers these words when the previous
    // word is one of these keys, and skips the word after such an option when it counts operands.
    for (const Option& o : OptionsOf(c)) {
        if (o.value.empty()) continue;
        const std::string words = Array(OfferedWords(o.completes, o.words));
        out << "\n                " << Quoted("--" + std::string(o.name)) << " = " << words;
        if (o.alias) out << "; " << Quoted(std::string{'-', o.alias}) << " = " << words;
    }
    // A maxOperands of size_t(-1) means no limit and is written as -1, because the script's test
    // $command.max -lt 0 lets any number of operands through.
    const long max = c.maxOperands == static_cast<size_t>(-1) ? -1 : static_cast<long>(c.maxOperands);
    out << "\n            }\n            operands = " << Array(OfferedWords(c.operands))
        << "\n            max = " << max << "\n        }\n";
}

}  // namespace

// With at most one word before the cursor, the script offers the commands and global options from
// $summaries. With an unknown command it offers nothing. After an option that takes a value it
// offers that value's words. Otherwise it offers options when the word begins with '-' before any
// --, or operands while fewer than max have been typed.
void WritePowerShellCompletion(std::ostream& out) {
    out << "# PowerShell completion for bqdm, made by bqdm completion powershell: its\n"
           "# commands, their options and values, and form names. Load it in $PROFILE:\n"
           "#   bqdm completion powershell | Out-String | Invoke-Expression\n\n"
           "Register-ArgumentCompleter -Native -CommandName bqdm, bqdm.exe -ScriptBlock {\n"
           "    param($wordToComplete, $commandAst, $cursorPosition)\n"
           "    $commands = [ordered]@{\n";
    // The script looks up each entry by its name, taken from the word after bqdm ($words[1]).
    for (const Command* c : CompletedCommands()) WriteCommand(out, *c);
    out << "    }\n"
           "    $summaries = [ordered]@{\n";
    // Command names map to one-line summaries, which become the tooltips of the first word. The
    // global options follow in the same table, so they are offered in the same place.
    for (const Command* c : CompletedCommands())
        out << "        " << Quoted(c->name) << " = " << Quoted(OneLine(c->summary)) << "\n";
    // In the counting loop, each word after -- and each word not starting with '-' (or just '-')
    // is an operand, and an option with values skips its value with $i++. For example, in bqdm cmd
    // --opt v a, where --opt takes a value, the count is 1.
    out << "        '--help' = 'show the help'; '-h' = 'show the help'\n"
           "        '--version' = 'show the version'; '-V' = 'show the version'\n"
           "    }\n"
           "    # The words before the one being completed.\n"
           "    $words = @($commandAst.CommandElements | Where-Object { $_.Extent.EndOffset -lt "
           "$cursorPosition } |\n"
           "        ForEach-Object { $_.Extent.Text })\n"
           "    # Those of `$offered that begin with the word, quoted where PowerShell would split them.\n"
           "    $offer = {\n"
           "        param($offered)\n"
           "        foreach ($text in @($offered.Keys)) {\n"
           "            if (-not $text.StartsWith($wordToComplete, 'OrdinalIgnoreCase')) { continue }\n"
           "            $typed = if ($text -match '[\\s,;''`$@(){}]') { \"'\" + $text.Replace(\"'\", \"''\") "
           "+ \"'\" } else { $text }\n"
           "            [System.Management.Automation.CompletionResult]::new($typed, $text, "
           "'ParameterValue', $offered[$text])\n"
           "        }\n"
           "    }\n"
           "    $listed = { param($list) $table = [ordered]@{}; foreach ($w in $list) { $table[$w] = $w }; "
           "$table }\n"
           "    if ($words.Count -le 1) { return & $offer $summaries }\n"
           "    $command = $commands[$words[1]]\n"
           "    if (-not $command) { return }\n"
           "    $previous = $words[-1]\n"
           "    if ($words.Count -gt 2 -and $command.values.Contains($previous)) {\n"
           "        return & $offer (& $listed $command.values[$previous])\n"
           "    }\n"
           "    # The operands before this word: neither options nor their values, or after --.\n"
           "    $operands = 0\n"
           "    $ended = $false\n"
           "    for ($i = 2; $i -lt $words.Count; $i++) {\n"
           "        if ($ended -or -not $words[$i].StartsWith('-') -or $words[$i] -eq '-') { $operands++ }\n"
           "        elseif ($words[$i] -eq '--') { $ended = $true }\n"
           "        elseif ($command.values.Contains($words[$i])) { $i++ }\n"
           "    }\n"
           "    if (-not $ended -and $wordToComplete.StartsWith('-')) { return & $offer $command.options }\n"
           "    if ($command.max -lt 0 -or $operands -lt $command.max) { & $offer (& $listed "
           "$command.operands) }\n"
           "}\n";
}

}  // namespace bq::cli
