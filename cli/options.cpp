#include "cli/options.h"

#include "spec/numbers.h"
#include "spec/version.h"

namespace {

Cli::Failure usage(const QString &text)
{
    return {Cli::UsageError, text + QStringLiteral("\nСправка: oblinor-cli --help")};
}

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

int inputOptionIndex(const QString &name)
{
    for (int i = 0; i < int(Cli::kInputOptions.size()); ++i) {
        if (name == QLatin1String(Cli::kInputOptions[i].option))
            return i;
    }
    return -1;
}

} // namespace

std::optional<QLocale> Cli::localeNamed(const QString &name)
{
    const QLocale locale(name);
    if (locale.language() != QLocale::C)
        return locale;
    // QLocale answers "C" for every name it does not know; only the C
    // locale's own names ("C", "POSIX", "C.UTF-8") really mean it.
    const QString base = name.section(QLatin1Char('.'), 0, 0).section(QLatin1Char('@'), 0, 0);
    if (base == u"C" || base == u"POSIX")
        return locale;
    return std::nullopt;
}

std::variant<Cli::Request, Cli::Failure> Cli::parseArguments(const QStringList &arguments)
{
    Request request;
    bool optionsEnded = false;
    for (int i = 0; i < arguments.size(); ++i) {
        const QString &argument = arguments[i];
        if (optionsEnded || !argument.startsWith(QLatin1Char('-')) || argument == u"-") {
            if (request.inputPath)
                return usage(
                    QStringLiteral("лишний аргумент «%1»: файл исходных данных может быть только один")
                        .arg(argument));
            request.inputPath = argument;
            continue;
        }
        if (argument == u"--") {
            optionsEnded = true;
            continue;
        }
        if (argument == u"-h" || argument == u"--help") {
            request.help = true;
            continue;
        }
        if (argument == u"-v" || argument == u"--version") {
            request.version = true;
            continue;
        }

        const qsizetype equals = argument.indexOf(QLatin1Char('='));
        const QString option = argument.left(equals); // the whole argument when there is no '='
        const QString name = option.mid(2);
        if (option == u"--help" || option == u"--version")
            return usage(QStringLiteral("параметр %1 не принимает значения").arg(option));
        const int field = inputOptionIndex(name);
        const bool known = option.startsWith(u"--")
                           && (field >= 0 || name == u"format" || name == u"dxf" || name == u"pdf"
                               || name == u"locale");
        if (!known)
            return usage(QStringLiteral("неизвестный параметр «%1»").arg(option));

        QString value;
        if (equals >= 0)
            value = argument.mid(equals + 1);
        else if (i + 1 < arguments.size())
            value = arguments[++i]; // taken whatever it is, so "--area -5" gives -5
        else
            return usage(QStringLiteral("у параметра %1 нет значения").arg(option));

        if (field >= 0) {
            request.inputTexts[field] = value;
        } else if (name == u"format") {
            const std::optional<Format> format = formatNamed(value);
            if (!format)
                return usage(
                    QStringLiteral("неизвестный формат «%1» (--format): допустимы table, tsv, csv и json")
                        .arg(value));
            request.format = *format;
        } else if (name == u"dxf") {
            request.dxfPath = value;
        } else if (name == u"pdf") {
            request.pdfPath = value;
        } else {
            request.locale = localeNamed(value);
            if (!request.locale)
                return usage(
                    QStringLiteral(
                        "неизвестный числовой формат «%1» (--locale): нужно имя вроде ru_RU или en_US")
                        .arg(value));
        }
    }
    return request;
}

QString Cli::helpText()
{
    QString inputs;
    const InputData defaults;
    for (int i = 0; i < InputData::FieldCount; ++i) {
        const QString option = QStringLiteral("--%1 ЧИСЛО").arg(QLatin1String(kInputOptions[i].option));
        inputs += QStringLiteral("  %1%2\n").arg(option, -22).arg(Catalogue::inputCaption(i));
        inputs += QStringLiteral("%1(%2, по умолчанию %3)\n")
                      .arg(QString(24, QLatin1Char(' ')), QLatin1String(kInputOptions[i].fieldName),
                           NumberToText(defaults.field(i)));
    }
    return QStringLiteral(
               "Использование: oblinor-cli [ПАРАМЕТРЫ] [ФАЙЛ]\n"
               "\n"
               "Рассчитывает спецификацию облицовки фасада (шестнадцать позиций) так же,\n"
               "как программа «Облинор», и выводит её на стандартный вывод в UTF-8.\n"
               "ФАЙЛ — файл исходных данных, сохранённый программой (двенадцать строк;\n"
               "как и программа, читаются первые двенадцать, о лишних выводится\n"
               "предупреждение). Без файла берутся исходные данные программы по\n"
               "умолчанию; параметры ниже заменяют значения из файла.\n"
               "\n"
               "Исходные данные:\n"
               "%1"
               "\n"
               "Вывод:\n"
               "  --format ФОРМАТ       table — таблица для терминала (по умолчанию),\n"
               "                        tsv — через табуляцию, csv — по RFC 4180,\n"
               "                        json — исходные данные и шестнадцать строк\n"
               "  --dxf ПУТЬ            записать ещё и чертеж спецификации в формате DXF,\n"
               "                        тот же, что отчёт программы\n"
               "  --pdf ПУТЬ            записать ещё и лист спецификации с исходными\n"
               "                        данными в PDF (A4), тот же, что «Сохранить в PDF…»\n"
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
               "Коды завершения:\n"
               "  0  спецификация выведена\n"
               "  2  ошибка в командной строке: неизвестный параметр, нет значения,\n"
               "     значение не число, неизвестный формат или числовой формат\n"
               "  3  файл исходных данных не удаётся прочитать (или это не обычный файл)\n"
               "  4  файл не является файлом исходных данных: в нём меньше двенадцати\n"
               "     строк, строка длиннее 32767 знаков, файл больше 1 МиБ или в строке\n"
               "     значения не число\n"
               "  5  ошибка в исходных данных: расчёт не выполнен\n"
               "  6  не удаётся записать чертеж DXF или PDF (прежний файл остаётся как был)\n"
               "  7  не удаётся вывести результат на стандартный вывод (чертеж и PDF\n"
               "     тогда тоже не записываются)\n"
               "Сообщение об ошибке выводится в стандартный поток ошибок; при кодах 2–6\n"
               "на стандартный вывод не выводится ничего, а чертеж и PDF не записываются.\n")
        .arg(inputs);
}

QString Cli::versionText() { return QStringLiteral("oblinor-cli " OBLINOR_VERSION "\n"); }
