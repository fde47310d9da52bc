// SPDX-License-Identifier: GPL-3.0-or-later
#include "spec/catalogue.h"

#include <QStringList>

#include <string_view>

namespace {

// The siding profile's mark, which ends in its width, and the start of
// row 0's name, which goes on with the panel length in millimetres.
#define OBLINOR_PROFILE_MARK u"МП СК-14*226"
// A macro, not a constant, so that the compiler can join it to the "3000" literal in row 0 below;
// rowZeroNamePrefix() hands out the same text, which keeps the start-up name and the computed one
// alike up to the length.
#define OBLINOR_ROW_ZERO_PREFIX u"Сайдинг " OBLINOR_PROFILE_MARK u"х"

// Compares digits from the right, dropping one from both sides each turn: for 226 it matches 6, 2
// and 2, then stops at number 0. What precedes the digits is not looked at, and a number of 0
// matches any text.
constexpr bool endsWithNumber(std::u16string_view text, int number)
{
    for (; number > 0; number /= 10, text.remove_suffix(1)) {
        // The empty test has to come first: back() on an empty view is undefined.
        if (text.empty() || text.back() != u'0' + number % 10)
            return false;
    }
    return true;
}
// Changing the width in the mark or in ProfileWidthMm alone stops the build here.
static_assert(endsWithNumber(OBLINOR_PROFILE_MARK, Catalogue::ProfileWidthMm));

// Every "х" between two dimensions is the Cyrillic letter; Latin letters only
// where the trade names have them (and the "c" before "ЭПДМ" in row 15).
constexpr CatalogueRow kCatalogue[SpecTable::RowCount] = {
    {OBLINOR_PROFILE_MARK, {}, OBLINOR_ROW_ZERO_PREFIX u"3000", Catalogue::PieceUnit},
    {u"Утепл.(НГ)", u"ТУ 5762-004-45757203-99", u"Утеплитель Rockwool \"ЛАЙТ БАТТС\"", u"м3"},
    {u"TYVEK", u"\"TYVEK House-Wrap\"", u"Гидроветрозащитная пленка", u"м2"},
    {u"ККУ", {}, u"Кронштейн ККУ-Lх80 с шайбой и паронитовой прокладкой", Catalogue::PieceUnit},
    {u"КПГ", {}, u"Вертикальная направляющая КПГ-60х44х3000", u"м.п."},
    {u"ПНС", {}, u"Планка начальная сайдинга ПНС-10х20х3000", u"м.п."},
    {u"ПСТС", {}, u"Планка стыковочная сложная ПСТС-75х3000", u"м.п."},
    {u"ПУНС", {}, u"Планка угла наружного сложного ПУНС-75х75х3000", u"м.п."},
    {u"СЦ.Ц", {}, u"Слив цоколя (оц.сталь с полимерн. покрытием, t=0.8 мм)", u"м.п."},
    {u"ОО.Ц", {}, u"Отлив оконный (оц. сталь с полимерным покрытием, t=0.8 мм)", u"м2"},
    {u"К.Ц", {}, u"Капельник", u"м2"},
    {u"Ф.Ц", {}, u"Фасонный элемент", u"м2"},
    {u"ДС", {}, u"Крепитель утеплителя", Catalogue::PieceUnit},
    {u"АКП", u"\"SORMAT\"", u"Крепежный элемент (Клиновой анкер S-KA 10/10)", Catalogue::PieceUnit},
    {u"ШС 4,2.16 Ц", u"\"KenneR\"", u"Саморез 4,2х16 оц. с пресс-шайбой", Catalogue::PieceUnit},
    {u"ШС 4,2.20 Ц", u"\"KenneR\"", u"Саморез IRIUS 4.2х20 c ЭПДМ прокладкой", Catalogue::PieceUnit},
};

// The mark ПJ is a Cyrillic П and a Latin J, as the trade writes it.
constexpr CatalogueRow kHouseCatalogue[Catalogue::HouseRowCount] = {
    {u"ПУВ", {}, u"Планка угла внутреннего", u"м.п."},
    {u"ПJ", {}, u"J-профиль", u"м.п."},
    {u"ПФ", {}, u"Планка финишная", u"м.п."},
};

// The rows bought by the piece of three running metres.
constexpr int kFirstPieceRow = 4;
// Inclusive, as purchaseOfRow tests it.
constexpr int kLastPieceRow = 8;
constexpr int kPieceLength = 3;

} // namespace

double &InputData::field(int index)
{
    // This order is the meaning of an input index: inputCaption and inputName list their texts in
    // the same one, so a new or moved field has to change in all of them. The index is not checked
    // and must be 0 to FieldCount - 1.
    double *fields[FieldCount] = {&FacadeArea,   &InsulationThickness, &CornerCount,
                                  &FinishHeight, &WindowPerimeter,     &PanelLength};
    return *fields[index];
}

// Casting const away is harmless here, as the other overload only picks a member and the value is
// returned as a copy.
double InputData::field(int index) const { return const_cast<InputData *>(this)->field(index); }

QString &SpecRow::cell(SpecColumn column)
{
    switch (column) {
    case SpecColumn::Mark: return Mark;
    case SpecColumn::Designation: return Designation;
    case SpecColumn::Name: return Name;
    case SpecColumn::Unit: return Unit;
    // Quantity leaves the switch for the return below, so that every path returns a reference.
    case SpecColumn::Quantity: break;
    }
    return Quantity;
}

const QString &SpecRow::cell(SpecColumn column) const
{
    return const_cast<SpecRow *>(this)->cell(column);
}

void SpecTable::setUp()
{
    // The defaults go in before the catalogue, which overwrites the designation only where it has
    // one of its own; the other way round, those rows would lose theirs.
    for (SpecRow &row : m_rows) {
        row.Designation = Catalogue::defaultDesignation();
        row.Quantity.clear();
    }
    FillCatalogue();
}

// Leaves Quantity alone, and Designation too where the catalogue has none. Row 0's name goes back
// to the 3000 text, whatever length a calculation put there.
void SpecTable::FillCatalogue()
{
    for (int i = 0; i < RowCount; ++i) {
        const CatalogueRow &entry = kCatalogue[i];
        SpecRow &row = m_rows[i];
        // toString() makes the cell its own copy, so later edits of the table never reach the
        // constant catalogue.
        row.Mark = entry.mark.toString();
        if (!entry.designation.isEmpty())
            row.Designation = entry.designation.toString();
        row.Name = entry.name.toString();
        row.Unit = entry.unit.toString();
    }
}

QString SpecTable::columnText(SpecColumn column) const
{
    QString text;
    // An empty cell still adds its line end, so line i of the text stays row i.
    for (const SpecRow &row : m_rows)
        text += row.cell(column) + QStringLiteral("\r\n");
    return text;
}

CataloguePurchase Catalogue::purchaseOfRow(int row)
{
    // Row 5, counted in running metres, gives {шт, 3}; row 9 falls through to its own unit, {м2,
    // 1}. The row is not checked against the table's range.
    if (row >= kFirstPieceRow && row <= kLastPieceRow)
        return {PieceUnit, kPieceLength};
    return {kCatalogue[row].unit, 1};
}

std::span<const CatalogueRow, Catalogue::HouseRowCount> Catalogue::houseRows()
{
    // The span points at static data, so callers may keep it.
    return kHouseCatalogue;
}

// The match is exact, letter case and alphabet included: "ПJ" typed with a Cyrillic letter for the
// J gives -1.
int Catalogue::houseRowOf(QStringView mark)
{
    for (int row = 0; row < HouseRowCount; ++row)
        if (kHouseCatalogue[row].mark == mark)
            return row;
    return -1;
}

CataloguePurchase Catalogue::purchaseOfHouseRow(int) { return {PieceUnit, kPieceLength}; }

QString Catalogue::defaultDesignation() { return QStringLiteral("\"ВЕЛСТОН\" г.Ловатск"); }

QString Catalogue::rowZeroNamePrefix() { return QString::fromUtf16(OBLINOR_ROW_ZERO_PREFIX); }

std::span<const CatalogueRow, SpecTable::RowCount> Catalogue::rows() { return kCatalogue; }

// Marks of the house positions are not searched here and give -1; houseRowOf finds those.
int Catalogue::rowOf(QStringView mark)
{
    for (int row = 0; row < SpecTable::RowCount; ++row)
        if (kCatalogue[row].mark == mark)
            return row;
    return -1;
}

QString Catalogue::columnHeader(SpecColumn column)
{
    // Looks the column up by its value, not its position, so SpecColumns may be reordered freely.
    // Each enumerator needs an entry there, as running past the loop is undefined.
    for (const SpecColumnInfo &info : SpecColumns)
        if (info.column == column)
            return QString::fromUtf16(info.header);
    Q_UNREACHABLE();
}

QString Catalogue::inputCaption(int index)
{
    // Built once, on the first call, then shared by later ones.
    static const QStringList captions = {
        QStringLiteral("Общая площадь облицовки фасада в кв.м"),
        QStringLiteral("Толщина утеплителя в метрах"),
        QStringLiteral("Число углов (внутренних, внешних) здания шт"),
        QStringLiteral("Высота отделки фасада в метрах"),
        QStringLiteral("Периметр всех окон в метрах"),
        QStringLiteral("Длина панелей металлосайдинга в метрах"),
    };
    return captions.at(index);
}

QString Catalogue::inputName(int index, InputNameLength length)
{
    // The captions without their units; the brief forms for formulas that
    // would not fit a line with the others.
    static const QStringList names = {
        QStringLiteral("площадь облицовки фасада"), QStringLiteral("толщина утеплителя"),
        QStringLiteral("число углов здания"),       QStringLiteral("высота отделки фасада"),
        QStringLiteral("периметр всех окон"),       QStringLiteral("длина панелей"),
    };
    static const QStringList brief = {
        QStringLiteral("площадь"), QStringLiteral("толщина"),       QStringLiteral("число углов"),
        QStringLiteral("высота"),  QStringLiteral("периметр окон"), QStringLiteral("длина панелей"),
    };
    // Both lists run in field order and must stay equally long, since one index serves either.
    return (length == InputNameLength::Brief ? brief : names).at(index);
}
