#include "convert/CommandLine.h"

#include "cli/CharsetChoices.h"
#include "cli/Error.h"
#include "cli/Help.h"
#include "cli/Localisation.h"

#include <array>

namespace gbcode::convert {

namespace {

using cli::FailArgument;
using cli::Given;
using cli::Tr;
using Option = cli::Option<Options>;

constexpr auto kTo = cli::MakeChoices<Encoding>({
    {"utf-8", Encoding{}},
    {"gb2312", Encoding{Charset(Charset::kGb2312)}},
    {"gbk", Encoding{Charset(Charset::kGbk)}},
    {"gb18030", Encoding{Charset(Charset::kGb18030)}},
});
// auto: each file's own.
constexpr auto kFrom = cli::MakeChoices<std::optional<Encoding>>({
    {"auto", std::nullopt},
    {"gb2312", Encoding{Charset(Charset::kGb2312)}},
    {"gbk", Encoding{Charset(Charset::kGbk)}},
    {"gb18030", Encoding{Charset(Charset::kGb18030)}},
});
constexpr auto kPolicies = cli::MakeChoices<ErrorPolicy>({
    {"strict", ErrorPolicy::kStrict},
    {"replace", ErrorPolicy::kReplace},
    {"escape", ErrorPolicy::kEscape},
});
constexpr auto kBoms = cli::MakeChoices<Bom>({
    {"keep", Bom::kKeep},
    {"add", Bom::kAdd},
    {"remove", Bom::kRemove},
});
constexpr auto kReports = cli::MakeChoices<ReportFormat>({
    {"text", ReportFormat::kText},
    {"csv", ReportFormat::kCsv},
    {"json", ReportFormat::kJson},
});

constexpr std::string_view kAdd[] = {"add"};
constexpr std::string_view kGbSets[] = {"gb2312", "gbk", "gb18030"};
constexpr cli::Rule kBomRules[] = {
    {.when = kAdd,
     .excludes = "to",
     .words = kGbSets,
     .expected = N_("with --to=utf-8: a GB file has no byte-order mark")}};

constexpr std::array kOptions = {
    Option{{.name = "to",
            .value = "ENCODING",
            .help = N_("write utf-8 (the default), gb2312, gbk or gb18030"),
            .manual = N_("Write utf-8 (the default), gb2312, gbk or gb18030."),
            .words = kTo.words},
           [](Options& options, const Given& given) { options.to = kTo.Of(given); }},
    Option{{.name = "from",
            .value = "ENCODING",
            .help = N_("read auto (the default), gb2312, gbk or gb18030"),
            .manual = N_("Read auto (the default: UTF-8 when a file is UTF-8 whole, else "
                         "the smallest GB set that decodes it whole), gb2312, gbk or "
                         "gb18030."),
            .words = kFrom.words},
           [](Options& options, const Given& given) { options.from = kFrom.Of(given); }},
    Option{{.name = "gb18030",
            .value = "EDITION",
            .help = N_("GB 18030's edition everywhere: 2022 (the default), 2005, whatwg"),
            .manual = N_("GB 18030's edition everywhere: 2022 (the default), 2005, "
                         "whatwg."),
            .words = cli::kGb18030Editions.words},
           [](Options& options, const Given& given) {
               options.edition = cli::kGb18030Editions.Of(given);
           }},
    Option{{.name = "errors",
            .value = "POLICY",
            .help = N_("strict (the default), replace or escape"),
            .manual = N_("strict (the default: a file that does not convert whole is "
                         "left as it is), replace or escape."),
            .words = kPolicies.words},
           [](Options& options, const Given& given) { options.errors = kPolicies.Of(given); }},
    Option{{.name = "bom",
            .value = "WHAT",
            .help = N_("a UTF-8 file's byte-order mark: keep, add, remove"),
            .manual = N_("A UTF-8 file's byte-order mark: keep (the default), add or "
                         "remove; a GB file never has one."),
            .words = kBoms.words,
            .rules = kBomRules},
           [](Options& options, const Given& given) { options.bom = kBoms.Of(given); }},
    Option{{.name = "include",
            .value = "GLOB",
            .help = N_("in folders, only files whose name matches GLOB; again for more"),
            .manual = N_("In folders, only files whose name matches GLOB; again for more.")},
           [](Options& options, const Given& given) { options.include.emplace_back(given.value); }},
    Option{{.name = "exclude",
            .value = "GLOB",
            .help = N_("in folders, no file or folder matching GLOB"),
            .manual = N_("In folders, no file or folder whose name matches GLOB; again "
                         "for more.")},
           [](Options& options, const Given& given) { options.exclude.emplace_back(given.value); }},
    Option{{.name = "backup",
            .value = "SUFFIX",
            .help = N_("keep each original beside it, SUFFIX added"),
            .manual = N_("Keep each original beside it, named with SUFFIX added (\"~\" "
                         "unless given)."),
            .optionalValue = true},
           [](Options& options, const Given& given) {
               options.backup = given.value.empty() ? std::string("~") : std::string(given.value);
           }},
    Option{{.name = "dry-run",
            .help = N_("write the report, change nothing"),
            .manual = N_("Write the report, change nothing.")},
           [](Options& options, const Given&) { options.dryRun = true; }},
    Option{{.name = "report",
            .value = "FORMAT",
            .help = N_("text (the default, a line a file), csv or json"),
            .manual = N_("text (the default, a line a file), csv or json."),
            .words = kReports.words},
           [](Options& options, const Given& given) { options.report = kReports.Of(given); }},
    cli::kHelpOption<Options>,
    cli::kVersionOption<Options>,
};

Encoding InEdition(Encoding encoding, Gb18030::Edition edition) {
    if (encoding.gb) {
        encoding.gb = Charset(encoding.gb->set, edition);
    }
    return encoding;
}

} // namespace

Options ParseCommandLine(const std::vector<std::string>& arguments) {
    Options options;
    options.paths = cli::ParseArguments(arguments, kOptions, "gbcode-convert", options);
    if (options.request != cli::Request::kRun) {
        return options;
    }
    options.to = InEdition(options.to, options.edition);
    if (options.from) {
        options.from = InEdition(*options.from, options.edition);
    }
    if (options.paths.empty()) {
        FailArgument("gbcode-convert", N_("at least one PATH, a file or a folder"));
    }
    if (options.backup && (options.backup->find('/') != std::string::npos)) {
        FailArgument("--backup=" + *options.backup, N_("--backup=SUFFIX, SUFFIX without \"/\""));
    }
    return options;
}

namespace {

constexpr cli::ExitStatusText kExitStatuses[] = {
    {cli::ExitStatus::kSuccess, N_("every file converted or already right"),
     N_("Every file was converted or already right.")},
    {cli::ExitStatus::kNotFound, N_("some left with a reason"),
     N_("Some file was left with a reason (bytes or a character that do not convert, a "
        "file that cannot be read or written), had bytes or characters replaced or "
        "escaped, or a path given by name is binary, a link or no regular file, names "
        "nothing, or is a folder in which --include matches no file.")},
    {cli::ExitStatus::kError, N_("bad usage"),
     N_("Bad usage: an unknown option or value, no PATH, --bom=add with a GB target, "
        "invalid UTF-8 in an argument; nothing is read or written.")},
    {cli::ExitStatus::kInternalError, N_("an internal error, to report"),
     N_("An internal error of the program itself, named on standard error; please report "
        "it.")},
};

constexpr cli::ProgramText kProgram{
    .name = "gbcode-convert",
    .usage = N_("[OPTION...] PATH...\n"),
    .summary =
        N_("Converts each file, and each file in each folder and the folders in it, in\n"
           "place, from UTF-8 or a GB set to another. A file already in the target is left,\n"
           "one that does not convert whole is left as it is and named with the place of\n"
           "what does not convert; binary files, symbolic links and other files that are\n"
           "no regular file are skipped and named. One line a file, then a summary.\n"),
    .exitStatuses = kExitStatuses,
    .examples = N_("gbcode-convert --dry-run src\n"
                   "gbcode-convert --include='*.[ch]' --exclude=.git --backup src\n"
                   "gbcode-convert --to=gbk --report=json src > report.json\n"),
};

} // namespace

std::string HelpText() {
    return cli::HelpText(kProgram, cli::DescriptionsOf(kOptions));
}

cli::ManPageParts ManPage() {
    return cli::ManPageOf(kProgram, cli::DescriptionsOf(kOptions));
}

} // namespace gbcode::convert
