// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/options.h"

#include "spec/vat.h"

#include "cli/reports.h"
#include "spec/numbers.h"
#include "spec/version.h"

#include <QCommandLineParser>

namespace {

// Turns the command line into one Request and writes the help and version texts. Arguments pass an
// encoding check, then Qt's parser set up by Options, then six readers that fill the shared
// Request one after another until one of them fails. The order of the readers matters: readFiles()
// looks at the input path that readInputs() has stored. Paths and numbers are kept as the texts
// typed, and no file is opened here. Each mistake comes back as a Failure with the UsageError
// status, its message ending in a pointer to --help.
Failure usage(const QString &text)
{
    return Cli::failed(Cli::UsageError, text + QStringLiteral("\nСправка: oblinor-cli --help"));
}

// The match is exact and minds case, so "JSON" gives nullopt, which readOutput() turns into a
// usage error.
std::optional<Cli::Format> formatNamed(const QString &name)
{
    if (name == u"table")
        return Cli::Format::Table;
    if (name == u"tsv")
        return Cli::Format::Tsv;
    if (name == u"csv")
        return Cli::Format::Csv;
    if (name == u"json")
        return Cli::Format::Json;
    return std::nullopt;
}

// The parser's own sentence for a mistake does not say which kind it was;
// ours name the option as it was typed.
QString mistakeIn(const QCommandLineParser &parser, const QStringList &arguments)
{
    // Unknown options go first: Qt gives their names without dashes, so the form typed has to be
    // worked out again.
    const QStringList unknown = parser.unknownOptionNames();
    if (!unknown.isEmpty()) {
        const QString &name = unknown.first();
        const QString long_ = QStringLiteral("--") + name;
        // A single dash introduces one-letter options, so a longer name was typed with two. A
        // one-letter name can be either: for "--x=1" Qt reports "x", the search finds an argument
        // starting with "--x=" and the message shows «--x»; for "-x" nothing is found and it shows
        // «-x».
        const bool typedLong = name.size() > 1
                               || std::any_of(arguments.begin(), arguments.end(), [&](const QString &a) {
                                      return a == long_ || a.startsWith(long_ + QLatin1Char('='));
                                  });
        return QStringLiteral("неизвестный параметр %1")
            .arg(Cli::quoted(typedLong ? long_ : QStringLiteral("-") + name));
    }
    // Qt gives no code for the kind of mistake, only this sentence. It is compared with the same
    // sentence built through the same tr() call, so the match does not depend on the language Qt's
    // texts are in.
    const QString error = parser.errorText();
    // Only the last argument can lack its value.
    if (!arguments.isEmpty()
        && error == QCommandLineParser::tr("Missing value after '%1'.").arg(arguments.last()))
        return QStringLiteral("у параметра %1 нет значения").arg(arguments.last());
    // For "--explain=1" the part before "=" is "--explain", and Qt's sentence names just that
    // part. Each argument holding "=" is tried, since the sentence does not tell its position.
    for (const QString &argument : arguments) {
        const QString option = argument.section(QLatin1Char('='), 0, 0);
        if (argument.contains(QLatin1Char('='))
            && error == QCommandLineParser::tr("Unexpected value after '%1'.").arg(option))
            return QStringLiteral("параметр %1 не принимает значения").arg(option);
    }
    // A mistake that none of the cases above recognises is still told, in Qt's own words.
    return error;
}

} // namespace

// `kind` is an index into reportKinds() and is not checked here; readReports() takes it from a
// position in that same span.
QString Cli::reportOption(int kind)
{
    return QStringLiteral("--") + QLatin1String(Cli::reportKinds()[kind].option);
}

// Keeps a message on one line and keeps control characters from acting on the terminal. The result
// is for reading only: a backslash already in the text stays as it is, so the original cannot be
// recovered from it.
QString Cli::escaped(const QString &text)
{
    QString shown;
    shown.reserve(text.size());
    for (const QChar c : text) {
        const QChar::Category category = c.category();
        if (category == QChar::Other_Control || category == QChar::Separator_Line
            || category == QChar::Separator_Paragraph) {
            shown += c.unicode() < 0x100
                         ? QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'))
                         : QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
        } else {
            shown += c;
        }
    }
    return shown;
}

// Escapes but does not shorten, so that a file can be recognised by its whole name; quoted() is
// the one that cuts.
QString Cli::quotedPath(const QString &path) { return QStringLiteral("«%1»").arg(escaped(path)); }

// For values that may be of any length. The limit counts UTF-16 units before escaping, so a text
// full of control characters can still come out longer than 60.
QString Cli::quoted(const QString &text)
{
    constexpr qsizetype kShown = 60;
    if (text.size() <= kShown)
        return quotedPath(text);
    // One place is left for the «…»: a text of 60 units is shown whole, one of 61 keeps 59 and the
    // ellipsis makes 60 again.
    qsizetype kept = kShown - 1;
    // If the 59th unit is the first half of a surrogate pair, its second half falls beyond the
    // cut; 58 are kept then, or the message would hold a broken character.
    if (text[kept - 1].isHighSurrogate())
        --kept; // not half a character
    // Cut first and escaped afterwards, so an escape such as \x0a is never split in the middle.
    return quotedPath(text.left(kept) + QChar(u'…'));
}

// Gives nullopt for a name Qt does not know, so that a misspelt --locale is refused instead of
// numbers being quietly read in the C format.
std::optional<QLocale> Cli::localeNamed(const QString &name)
{
    const QLocale locale(name);
    if (locale.language() != QLocale::C)
        return locale;
    // QLocale answers "C" for every name it does not know; only the C
    // locale's own names ("C", "POSIX", "C.UTF-8") really mean it.
    const QString base = name.section(QLatin1Char('.'), 0, 0).section(QLatin1Char('@'), 0, 0);
    // The encoding and the modifier are gone by now: "C.UTF-8" has become "C" and is accepted,
    // while an unknown name is still itself and falls through.
    if (base == u"C" || base == u"POSIX")
        return locale;
    return std::nullopt;
}

// The status is carried as a plain int beside the message; the Failure's first text stays empty.
Failure Cli::failed(Status status, QString message)
{
    return Failure{QString(), std::move(message), int(status)};
}

// The entry for arguments as the system gave them. They are checked before the parser sees them,
// and the first inexact one ends the reading.
Result<Cli::Request> Cli::parseArguments(const QList<Platform::Argument> &arguments)
{
    QStringList texts;
    for (const Platform::Argument &argument : arguments) {
        // Which argument is a path is not known before parsing, so an inexact one is refused
        // wherever it stands, even as the value of --format.
        if (!argument.exact)
            return usage(QStringLiteral("аргумент %1 не в кодировке системы: файл с таким именем "
                                        "нельзя ни прочитать, ни записать, не исказив имени")
                             .arg(quotedPath(argument.text)));
        texts << argument.text;
    }
    return parseArguments(texts);
}

namespace {

// The options the parser is given, kept to ask it for their values.
struct Options
{
    // Options with a value name, such as ФОРМАТ, take a value; those without one are switches, and
    // "--explain=1" is then a mistake that mistakeIn() words. The descriptions are left empty
    // because helpText() writes the help itself.
    const QCommandLineOption help{QStringList{QStringLiteral("h"), QStringLiteral("help")}};
    const QCommandLineOption version{QStringList{QStringLiteral("v"), QStringLiteral("version")}};
    const QCommandLineOption format{QStringLiteral("format"), QString(), QStringLiteral("ФОРМАТ")};
    const QCommandLineOption locale{QStringLiteral("locale"), QString(), QStringLiteral("ИМЯ")};
    const QCommandLineOption prices{QStringLiteral("prices"), QString(), QStringLiteral("ФАЙЛ")};
    const QCommandLineOption explain{QStringLiteral("explain")};
    const QCommandLineOption project{QStringLiteral("project"), QString(), QStringLiteral("ФАЙЛ")};
    const QCommandLineOption allowance{QStringLiteral("allowance"), QString(),
                                       QStringLiteral("ПРОЦЕНТ")};
    const QCommandLineOption vat{QStringLiteral("vat"), QString(), QStringLiteral("СТАВКА")};
    const QCommandLineOption vatExcluded{QStringLiteral("vat-excluded")};
    // Entry i belongs to input field i: readInputs() uses one index for both this list and the
    // request's texts.
    QList<QCommandLineOption> inputs; // in the order of kInputOptions

    // Must run before parser.parse(), which knows only the options added by then. The members
    // above are initialised before this body, so they can be handed over in one list.
    explicit Options(QCommandLineParser &parser)
    {
        parser.addOptions(
            {help, version, format, locale, prices, explain, project, allowance, vat, vatExcluded});
        // The parser takes its own copy of each option; the one kept here serves to ask for the
        // value later.
        for (const Cli::InputOption &input : Cli::kInputOptions) {
            inputs.append(QCommandLineOption(QLatin1String(input.option), QString(),
                                             QStringLiteral("ЧИСЛО")));
            parser.addOption(inputs.last());
        }
        // These are not kept: readReports() finds them again by name, because it needs the order
        // in which they were given.
        for (const Cli::ReportKind &kind : Cli::reportKinds())
            parser.addOption(
                QCommandLineOption(QLatin1String(kind.option), QString(), QStringLiteral("ПУТЬ")));
    }
};

// One group of options read into the request; the first mistake stops the rest.
using Group = Result<> (*)(const QCommandLineParser &parser, const Options &options,
                           Cli::Request &request);

// The input file and the six values over it.
Result<> readInputs(const QCommandLineParser &parser, const Options &options, Cli::Request &request)
{
    // What is neither an option nor an option's value. Two or more are refused, and the message
    // names the second, the first one too many.
    const QStringList positional = parser.positionalArguments();
    if (positional.size() > 1)
        return usage(QStringLiteral("лишний аргумент %1: файл исходных данных может быть только один")
                         .arg(Cli::quoted(positional[1])));
    // Without a file inputPath stays unset, which readFiles() relies on. An empty name is a
    // mistake, not the same as no file.
    if (!positional.isEmpty()) {
        if (positional.first().isEmpty())
            return usage(QStringLiteral("пустое имя файла исходных данных"));
        request.inputPath = positional.first();
    }
    // The values stay texts: the number format to read them in is settled only later, by
    // readLocale(). A field whose option is absent is left untouched, so "--area 5" alone replaces
    // just that one.
    for (int i = 0; i < InputData::FieldCount; ++i) {
        if (parser.isSet(options.inputs[i]))
            request.inputTexts[i] = parser.value(options.inputs[i]); // the last one given counts
    }
    return {};
}

// What is printed, and how.
Result<> readOutput(const QCommandLineParser &parser, const Options &options, Cli::Request &request)
{
    // Help and version are only noted here and do not stop the reading: a wrong --format beside
    // --help is still a usage error.
    request.help = parser.isSet(options.help);
    request.version = parser.isSet(options.version);
    request.explain = parser.isSet(options.explain);
    // Without --format the request keeps the format it was made with.
    if (parser.isSet(options.format)) {
        const std::optional<Cli::Format> named = formatNamed(parser.value(options.format));
        if (!named)
            return usage(
                QStringLiteral("неизвестный формат %1 (--format): допустимы table, tsv, csv и json")
                    .arg(Cli::quoted(parser.value(options.format))));
        request.format = *named;
    }
    return {};
}

// The price list and the project.
Result<> readFiles(const QCommandLineParser &parser, const Options &options, Cli::Request &request)
{
    // The path is optional in the request: unset means no price list was asked for, so an empty
    // one has to be refused here.
    if (parser.isSet(options.prices)) {
        request.pricesPath = parser.value(options.prices); // the last one given counts
        if (request.pricesPath->isEmpty())
            return usage(QStringLiteral("пустое имя списка цен (--prices)"));
    }
    if (parser.isSet(options.project)) {
        request.projectPath = parser.value(options.project); // the last one given counts
        if (request.projectPath->isEmpty())
            return usage(QStringLiteral("пустое имя файла проекта (--project)"));
        // Needs readInputs() to have run, since it sets inputPath; called earlier, this check
        // would let both sources through. The single values, such as --area, are still accepted
        // beside a project.
        if (request.inputPath)
            return usage(QStringLiteral("файл исходных данных %1 и проект (--project) вместе: "
                                        "исходные данные берутся из одного из них")
                             .arg(Cli::quoted(*request.inputPath)));
    }
    return {};
}

// The order's allowance and VAT.
Result<> readOrder(const QCommandLineParser &parser, const Options &options, Cli::Request &request)
{
    // Kept as typed: neither its being a number nor its range is checked at this point.
    if (parser.isSet(options.allowance))
        request.allowanceText = parser.value(options.allowance);
    // Tells a rate asked for from the request's own default, which vatRate alone could not show.
    request.vatGiven = parser.isSet(options.vat);
    if (parser.isSet(options.vat)) {
        const QString rate = parser.value(options.vat);
        bool number = false;
        // A text that is no number also gives 0, and 0 is one of the rates, so `number` has to be
        // looked at too.
        const int value = rate.toInt(&number);
        // The word "none" leaves the rate unset, which is different from the rate 0. A number must
        // be a known rate written in its plain form: "020" and "+20" both read as 20 but differ
        // from "20" and are refused.
        if (rate == u"none")
            request.vatRate.reset();
        else if (number && Vat::isKnownRate(value) && rate == QString::number(value))
            request.vatRate = value;
        else
            return usage(QStringLiteral("неизвестная ставка НДС %1: нужно 22, 20, 10, 7, 5, 0 или none")
                             .arg(Cli::quoted(rate)));
    }
    // Accepted whatever --vat says, also without it.
    request.vatExcluded = parser.isSet(options.vatExcluded);
    return {};
}

// The numbers' locale.
Result<> readLocale(const QCommandLineParser &parser, const Options &options, Cli::Request &request)
{
    // Without --locale the request's locale is left alone. An unknown name gives nullopt here, and
    // the failure then ends the parsing.
    if (parser.isSet(options.locale)) {
        request.locale = Cli::localeNamed(parser.value(options.locale));
        if (!request.locale)
            return usage(
                QStringLiteral("неизвестный числовой формат %1 (--locale): нужно имя вроде ru_RU или en_US")
                    .arg(Cli::quoted(parser.value(options.locale))));
    }
    return {};
}

// The reports, in the order first given: the order in which they replace their files.
Result<> readReports(const QCommandLineParser &parser, const Options &, Cli::Request &request)
{
    // Qt lists the names as they were met on the command line, which gives the order of the
    // reports; names that belong to other options are skipped.
    for (const QString &name : parser.optionNames()) {
        const std::span<const Cli::ReportKind> kinds = Cli::reportKinds();
        const auto kind = std::find_if(kinds.begin(), kinds.end(), [&](const Cli::ReportKind &k) {
            return name == QLatin1String(k.option);
        });
        if (kind == kinds.end())
            continue;
        // The position in reportKinds() is what the request stores, and the users of
        // request.reports look the kind up by it.
        const int index = int(kind - kinds.begin());
        // There is at least one path: the name was met, the option takes a value, and a missing
        // value would have failed the parse.
        const QStringList paths = parser.values(name);
        if (paths.size() > 1)
            return usage(QStringLiteral("параметр %1 указан %2 раза: у каждого отчёта один файл")
                             .arg(Cli::reportOption(index))
                             .arg(paths.size()));
        if (std::any_of(request.reports.begin(), request.reports.end(),
                        [&](const Cli::ReportRequest &r) { return r.kind == index; }))
            continue;
        if (paths.first().isEmpty())
            return usage(QStringLiteral("у параметра %1 пустой путь").arg(Cli::reportOption(index)));
        // Only the bare "-" is refused. It means standard input for the files that are read, so it
        // must not quietly become a file's name here; "./-" differs as a text and passes.
        if (paths.first() == u"-")
            return usage(QStringLiteral("параметр %1 пишет в файл, а не на стандартный вывод: "
                                        "файл с именем «-» можно назвать «./-»")
                             .arg(Cli::reportOption(index)));
        request.reports.push_back({index, paths.first()});
    }
    return {};
}

} // namespace

Result<Cli::Request> Cli::parseArguments(const QStringList &arguments)
{
    // Used through parse(), which only records mistakes; process() would print them and end the
    // program itself, and it needs an application, while main() calls this before making one.
    QCommandLineParser parser;
    // Adds every option to the parser, so it stands before parse(). That call takes the first
    // entry of its list for the program's name, which is why one is put in front of the arguments.
    const Options options(parser);
    // A value is taken whatever it is, so "--area -5" gives -5.
    if (!parser.parse(QStringList{QStringLiteral("oblinor-cli")} + arguments))
        return usage(mistakeIn(parser, arguments));

    Request request;
    // With several mistakes the one told is the first in this order, not the first typed: two
    // input files are reported before an unknown --format, wherever they stand. Keep readInputs()
    // ahead of readFiles().
    for (const Group group : {readInputs, readOutput, readFiles, readOrder, readLocale, readReports}) {
        if (const Result<> read = group(parser, options, request); !read)
            return read.failure();
    }
    return request;
}

namespace {

// "  --option VALUE        first line\n" and the further lines under the first.
QString helpEntry(const QString &option, const QString &description)
{
    // 24 is the two leading spaces plus the 22 columns the option is padded to, so further lines
    // start under the first. An option text longer than 22 is not cut; it pushes its own first
    // line to the right.
    const QString indent(24, QLatin1Char(' '));
    // A description without line breaks still gives one element, so takeFirst() has a line to
    // take.
    QStringList lines = description.split(QLatin1Char('\n'));
    QString entry = QStringLiteral("  %1%2\n").arg(option, -22).arg(lines.takeFirst());
    for (const QString &line : lines)
        entry += indent + line + QLatin1Char('\n');
    return entry;
}

} // namespace

// `format` is used for the default values shown, so they appear in the form in which the user
// would type them.
QString Cli::helpText(const NumberFormat &format)
{
    QString inputs;
    // The defaults come from a freshly made InputData, so the help follows them when they change.
    const InputData defaults;
    for (int i = 0; i < InputData::FieldCount; ++i) {
        // One index picks the option, the caption and the default, so kInputOptions, the captions
        // and the fields of InputData must keep the same order. The three texts go in by one arg()
        // call, so a "%" inside a caption is not taken for a place to fill.
        inputs += helpEntry(QStringLiteral("--%1 ЧИСЛО").arg(QLatin1String(kInputOptions[i].option)),
                            QStringLiteral("%1\n(%2, по умолчанию %3)")
                                .arg(Catalogue::inputCaption(i),
                                     QLatin1String(kInputOptions[i].fieldName),
                                     NumberToText(defaults.field(i), format)));
    }
    QString reports;
    // The help of each report may hold line breaks; helpEntry() indents what follows them.
    for (const ReportKind &kind : reportKinds())
        reports += helpEntry(QStringLiteral("--%1 ПУТЬ").arg(QLatin1String(kind.option)),
                             QString::fromUtf8(kind.help));
    // Only the inputs and the reports are filled in from their tables, at %1 and %2. The other
    // options are written out by hand, so one added to Options needs its lines here, with the text
    // starting at column 24 as in helpEntry(). The list of exit codes is likewise plain text and
    // has to be kept in step with Status.
    return QStringLiteral(
               "Использование: oblinor-cli [ПАРАМЕТРЫ] [ФАЙЛ]\n"
               "\n"
               "Рассчитывает спецификацию облицовки фасада (шестнадцать позиций) так же,\n"
               "как программа «Облинор», и выводит её на стандартный вывод в UTF-8.\n"
               "ФАЙЛ — файл исходных данных, сохранённый программой (двенадцать строк;\n"
               "как и программа, читаются первые двенадцать, о лишних выводится\n"
               "предупреждение); «-» — прочитать его со стандартного ввода. Без файла\n"
               "берутся исходные данные программы по умолчанию; параметры ниже\n"
               "заменяют значения из файла.\n"
               "\n"
               "Исходные данные:\n"
               "%1"
               "\n"
               "Вывод:\n"
               "  --format ФОРМАТ       table — таблица для терминала (по умолчанию),\n"
               "                        tsv — через табуляцию, csv — по RFC 4180,\n"
               "                        json — исходные данные и шестнадцать строк\n"
               "  --explain             как получено каждое количество: после таблицы\n"
               "                        по строке на позицию (в TSV и CSV — последний\n"
               "                        столбец, в JSON — поле explain); при ошибке\n"
               "                        расчёта — почему он не выполнен\n"
               "%2"
               "  --prices ФАЙЛ         список цен (CSV, как его сохраняет окно «Смета»):\n"
               "                        в каждом формате ещё цена и стоимость каждой\n"
               "                        позиции и итог\n"
               "  --project ФАЙЛ        проект программы (.oblinor; «-» — со стандартного\n"
               "                        ввода): исходные данные или фасады дома, цены\n"
               "                        и реквизиты; параметры исходных данных заменяют\n"
               "                        значения проекта; вместе с ФАЙЛОМ нельзя\n"
               "  --allowance ПРОЦЕНТ   запас на подрезку, от 0 до 100 (по умолчанию 0),\n"
               "                        для «К заказу» каждой позиции\n"
               "  --vat СТАВКА          ставка НДС: 22 (по умолчанию), 20, 10, 7, 5, 0\n"
               "                        или none — без НДС\n"
               "  --vat-excluded        цены без НДС: НДС начисляется сверх итога\n"
               "  --locale ИМЯ          числовой формат исходных данных и количеств,\n"
               "                        например ru_RU или en_US (по умолчанию —\n"
               "                        настройки пользователя)\n"
               "  -h, --help            показать эту справку\n"
               "  -v, --version         показать версию\n"
               "\n"
               "Числа в файле и в параметрах читаются в выбранном числовом формате:\n"
               "файл, сохранённый с десятичной запятой («0,1»), читается с --locale ru_RU,\n"
               "а с --locale en_US строка «0,1» — ошибка, и её номер назван в сообщении.\n"
               "\n"
               "Чертеж, PDF и книга сначала записываются целиком во временные файлы, затем\n"
               "выводится результат, и только после этого они заменяют свои файлы,\n"
               "в том порядке, в каком названы.\n"
               "\n"
               "Коды завершения:\n"
               "  0  спецификация выведена\n"
               "  2  ошибка в командной строке: неизвестный параметр, нет значения,\n"
               "     значение не число, неизвестный формат или числовой формат, пустой\n"
               "     путь, один файл для двух выводов или для вывода и исходных данных\n"
               "     (или списка цен, или проекта), имя файла не в кодировке системы,\n"
               "     проект вместе с файлом исходных данных, площадь, высота, окна или\n"
               "     углы для проекта, рассчитываемого по фасадам\n"
               "  3  файл исходных данных, список цен или проект не удаётся открыть или\n"
               "     прочитать (или это не обычный файл)\n"
               "  4  файл не является файлом исходных данных: в нём меньше двенадцати\n"
               "     строк, строка длиннее 32767 знаков, файл больше 1 МиБ или в строке\n"
               "     значения не число; или список цен отвергнут: нет заголовка, марка\n"
               "     повторяется, цена не цена (номер строки назван в сообщении); или\n"
               "     проект отвергнут (поле и причина названы в сообщении)\n"
               "  5  ошибка в исходных данных: расчёт не выполнен; или в смете сумма,\n"
               "     стоимость или «К заказу», которые не удаётся вычислить (названы\n"
               "     в сообщении)\n"
               "  6  не удаётся записать чертёж DXF, PDF или книгу XLSX (прежние файлы\n"
               "     остаются как были)\n"
               "  7  не удаётся вывести результат на стандартный вывод (чертёж, PDF и\n"
               "     книга тогда тоже не записываются)\n"
               "  8  результат выведен, но чертёж, PDF или книгу не удалось поставить на место\n"
               "     прежнего файла: сообщение называет файлы, которые уже заменены,\n"
               "     и те, что остались прежними\n"
               "Сообщение об ошибке выводится в стандартный поток ошибок; при кодах 2–6\n"
               "на стандартный вывод не выводится ничего, при кодах 2–7 чертёж, PDF и\n"
               "книга не записываются.\n")
        .arg(inputs, reports);
}

// The version macro must be a string literal, since it is joined with its neighbours at compile
// time.
QString Cli::versionText() { return QStringLiteral("oblinor-cli " OBLINOR_VERSION "\n"); }
