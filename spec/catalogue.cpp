#include "spec/catalogue.h"

#include <QStringList>

namespace {

struct CatalogueEntry
{
    const char16_t *mark;
    const char16_t *designation; // nullptr: the row keeps the default designation
    const char16_t *name;
    const char16_t *unit;
};

// Every "х" between two dimensions is the Cyrillic letter; Latin letters only
// where the trade names have them (and the "c" before "ЭПДМ" in row 15).
constexpr CatalogueEntry kCatalogue[SpecTable::RowCount] = {
    {u"МП СК-14*226", nullptr, u"Сайдинг МП СК-14*226х3000", u"шт"},
    {u"Утепл.(НГ)", u"ТУ 5762-004-45757203-99", u"Утеплитель Rockwool \"ЛАЙТ БАТТС\"", u"м3"},
    {u"TYVEK", u"\"TYVEK House-Wrap\"", u"Гидроветрозащитная пленка", u"м2"},
    {u"ККУ", nullptr, u"Кронштейн ККУ-Lх80 с шайбой и паронитовой прокладкой", u"шт"},
    {u"КПГ", nullptr, u"Вертикальная направляющая КПГ-60х44х3000", u"м.п."},
    {u"ПНС", nullptr, u"Планка начальная сайдинга ПНС-10х20х3000", u"м.п."},
    {u"ПСТС", nullptr, u"Планка стыковочная сложная ПСТС-75х3000", u"м.п."},
    {u"ПУНС", nullptr, u"Планка угла наружного сложного ПУНС-75х75х3000", u"м.п."},
    {u"СЦ.Ц", nullptr, u"Слив цоколя (оц.сталь с полимерн. покрытием, t=0.8 мм)", u"м.п."},
    {u"ОО.Ц", nullptr, u"Отлив оконный (оц. сталь с полимерным покрытием, t=0.8 мм)", u"м2"},
    {u"К.Ц", nullptr, u"Капельник", u"м2"},
    {u"Ф.Ц", nullptr, u"Фасонный элемент", u"м2"},
    {u"ДС", nullptr, u"Крепитель утеплителя", u"шт"},
    {u"АКП", u"\"SORMAT\"", u"Крепежный элемент (Клиновой анкер S-KA 10/10)", u"шт"},
    {u"ШС 4,2.16 Ц", u"\"KenneR\"", u"Саморез 4,2х16 оц. с пресс-шайбой", u"шт"},
    {u"ШС 4,2.20 Ц", u"\"KenneR\"", u"Саморез IRIUS 4.2х20 c ЭПДМ прокладкой", u"шт"},
};

} // namespace

double &InputData::field(int index)
{
    double *fields[FieldCount] = {&FacadeArea,   &InsulationThickness, &CornerCount,
                                  &FinishHeight, &WindowPerimeter,     &PanelLength};
    return *fields[index];
}

double InputData::field(int index) const { return const_cast<InputData *>(this)->field(index); }

QString &SpecRow::cell(SpecColumn column)
{
    switch (column) {
    case SpecColumn::Mark: return Mark;
    case SpecColumn::Designation: return Designation;
    case SpecColumn::Name: return Name;
    case SpecColumn::Unit: return Unit;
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
    for (SpecRow &row : m_rows) {
        row.Designation = Catalogue::defaultDesignation();
        row.Quantity.clear();
    }
    FillCatalogue();
}

void SpecTable::FillCatalogue()
{
    for (int i = 0; i < RowCount; ++i) {
        const CatalogueEntry &entry = kCatalogue[i];
        SpecRow &row = m_rows[i];
        row.Mark = QString::fromUtf16(entry.mark);
        if (entry.designation)
            row.Designation = QString::fromUtf16(entry.designation);
        row.Name = QString::fromUtf16(entry.name);
        row.Unit = QString::fromUtf16(entry.unit);
    }
}

QString SpecTable::columnText(SpecColumn column) const
{
    QString text;
    for (const SpecRow &row : m_rows)
        text += row.cell(column) + QStringLiteral("\r\n");
    return text;
}

QString Catalogue::defaultDesignation() { return QStringLiteral("\"ВЕЛСТОН\" г.Ловатск"); }

QString Catalogue::rowZeroNamePrefix() { return QStringLiteral("Сайдинг МП СК-14*226х"); }

QString Catalogue::columnHeader(SpecColumn column)
{
    switch (column) {
    case SpecColumn::Mark: return QStringLiteral("Марка");
    case SpecColumn::Designation: return QStringLiteral("Обазначение "); // sic, with its blank
    case SpecColumn::Name: return QStringLiteral("Наименование");
    case SpecColumn::Unit: return QStringLiteral("Ед. изм.");
    case SpecColumn::Quantity: break;
    }
    return QStringLiteral("Кол-во");
}

QString Catalogue::inputCaption(int index)
{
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
