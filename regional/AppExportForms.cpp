/*
 * Describes the two application forms, short and full, as data: each FormLayout lists its columns
 * in order with their headings, query aliases, widths and presentation flags, the group headings
 * above them, and the span of columns to highlight. The SQL builders produce the rows and the
 * counts for one area, olympiad and stage, and each Column's field names an alias that those
 * queries select. layout() builds both layouts once and hands out references that last for the
 * whole program, which lets sheet() capture them in the workbook callbacks it returns. cellText
 * and the HTML writer read the same column list, so the page and the workbook share headings and
 * column order.
 */
#include "regional/AppExportForms.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>

#include "data/AUnitDataMC.h"
#include "data/Dataset.h"
#include "data/TextFiles.h"

namespace AppExport {

namespace {

// The page's opening tag for a cell on the shaded background, shared by the shaded columns that
// need no other attribute.
const QString kShaded = QStringLiteral("<td bgcolor=\"FFFFCC\">");

// Builds a column with default flags. Each helper below takes a column by value, sets one thing
// and returns it, so the helpers nest: shaded(td(col(...), kShaded)) first sets the cell tag and
// then the shaded heading.
Column col(const QString& heading, const QString& field, double width)
{
    Column c;
    c.heading = heading;
    c.field = field;
    c.width = width;
    return c;
}
Column decoded(Column c)
{
    c.decoded = true;
    return c;
}
Column vertical(Column c)
{
    c.vertical = true;
    return c;
}
// Replaces the default "<td>" opening. If the opening holds a font tag, the page closes the cell
// with "</font></td>".
Column td(Column c, const QString& opening)
{
    c.td = opening;
    return c;
}
Column shaded(Column c)
{
    c.shadedHeading = true;
    return c;
}
Column small(Column c)
{
    c.smallFont = true;
    return c;
}
Column centred(Column c)
{
    c.centred = true;
    return c;
}

// Short form, 20 columns: the running number, the event and the participant in columns 1 to 10,
// and the maintainer in 11 to 20. Each field is an alias selected by shortSql.
FormLayout makeShort()
{
    FormLayout f;
    f.form = Form::Short;
    f.titleText = QStringLiteral(
        ". Краткая заявка на проживание (участие) в общеобразовательном мероприятии регионального этапа.");
    f.caption = QStringLiteral("Краткая заявка на участие (проживание) в региональном этапе");
    f.filePrefix = QStringLiteral("Краткая_заявка_(");
    const QString centre = QStringLiteral("<td align=\"center\">");
    const QString shadedCentre = QStringLiteral("<td bgcolor=\"FFFFCC\" align=\"center\">");
    // The order here is the column order in both the page and the workbook. The 1-based numbers in
    // groups and in fillFirst/fillLast count positions in this list.
    f.columns = {
        col(QStringLiteral("№ п/п"), QString(), 6),
        col(QStringLiteral("Мероприятие"), QStringLiteral("nameEdu"), 20),
        decoded(col(QStringLiteral("Фамилия"), QStringLiteral("surname"), 20)),
        decoded(col(QStringLiteral("Имя"), QStringLiteral("name"), 20)),
        decoded(col(QStringLiteral("Отчество"), QStringLiteral("patronymic"), 20)),
        col(QStringLiteral("Площадка проведения"), QStringLiteral("actionarea"), 20),
        td(vertical(col(QStringLiteral("Отметка о необходимости проживания участника в гостинице"),
               QStringLiteral("hotelU"), 8)),
            centre),
        col(QStringLiteral("Дата заезда участника"), QStringLiteral("dateIn"), 12),
        col(QStringLiteral("Дата отъезда участника"), QStringLiteral("dateOut"), 12),
        decoded(col(QStringLiteral("Сотовый телефон участника"), QStringLiteral("phone"), 14)),
        shaded(td(col(QStringLiteral("Фамилия"), QStringLiteral("surnameM"), 20), kShaded)),
        shaded(td(col(QStringLiteral("Имя"), QStringLiteral("nameM"), 20), kShaded)),
        shaded(td(col(QStringLiteral("Отчество"), QStringLiteral("patronymicM"), 20), kShaded)),
        shaded(td(vertical(col(
                      QStringLiteral("Отметка о необходимости проживания в гостинице"), QStringLiteral("hotelM"), 10)),
            shadedCentre)),
        shaded(td(col(QStringLiteral("Должность"), QStringLiteral("post"), 20), kShaded)),
        shaded(td(col(QStringLiteral("Образовательная организация"), QStringLiteral("educationalOrg"), 20), kShaded)),
        shaded(td(col(QStringLiteral("Электронная почта"), QStringLiteral("eMailM"), 15), kShaded)),
        shaded(td(col(QStringLiteral("Сотовый телефон"), QStringLiteral("phoneM"), 12), kShaded)),
        shaded(td(col(QStringLiteral("Дата заезда сопровождающего"), QStringLiteral("dateInM"), 12), kShaded)),
        shaded(td(col(QStringLiteral("Дата отъезда сопровождающего"), QStringLiteral("dateOutM"), 12), kShaded)),
    };
    // Groups are {first, last, text, shaded, merged}. The maintainer group is shaded in the page
    // but is not merged in the workbook, so its text sits in column 11 alone.
    f.groups = {
        {1, 10, QStringLiteral("Участник"), false, true},
        {11, 20, QStringLiteral("Сопровождающий"), true, false},
    };
    // Columns 11 to 20, the maintainer's block, get the highlight fill.
    f.fillFirst = 11;   // K
    f.fillLast = 20;   // T
    return f;
}

// Full form, 38 columns, with fields param1 to param37 from fullSql. The class the pupil competed
// for reads param151, the classPart alias.
FormLayout makeFull()
{
    FormLayout f;
    f.form = Form::Full;
    f.titleText = QStringLiteral(
        ". Детализированная заявка на проживание (участие) в общеобразовательном мероприятии регионального этапа.");
    f.caption = QStringLiteral("Детализированная заявка на участие (проживание) в региональном этапе");
    f.filePrefix = QStringLiteral("Полная_заявка_(");
    const QString centre = QStringLiteral("<td align=\"center\">");
    const QString smallTd = QStringLiteral("<td><font size=\"2\">");
    auto p = [](int n) { return QStringLiteral("param%1").arg(n); };
    // Across both forms this is the only column with redWhenPresent. Its red check compares the
    // shown text with the label fullSql gives for ovz = 1.
    Column ovz = vertical(col(QStringLiteral("Ограниченные возможности здоровья"), p(7), 12));
    ovz.redWhenPresent = true;
    f.columns = {
        col(QStringLiteral("№ п/п"), QString(), 6),
        decoded(col(QStringLiteral("Фамилия"), p(1), 15)),
        decoded(col(QStringLiteral("Имя"), p(2), 15)),
        decoded(col(QStringLiteral("Отчество"), p(3), 15)),
        centred(td(col(QStringLiteral("Пол"), p(4), 5), centre)),
        col(QStringLiteral("Дата рождения"), p(5), 12),
        centred(td(vertical(col(QStringLiteral("Наличие гражданства РФ"), p(6), 8)), centre)),
        ovz,
        small(td(col(QStringLiteral("Полное название общеобразовательного учреждения по уставу"), p(8), 25),
            QStringLiteral("<td align=\"center\"><font size=\"2\">"))),
        centred(td(vertical(col(QStringLiteral("Класс обучения"), p(9), 6)), centre)),
        vertical(col(QStringLiteral("Статус участника"), p(10), 25)),
        vertical(col(QStringLiteral("Результат"), p(11), 6)),
        small(td(col(QStringLiteral("Адрес общеобразовательного учреждения"), p(12), 25), smallTd)),
        vertical(col(QStringLiteral("Сокр. название ОУ"), p(13), 20)),
        col(QStringLiteral("Площадка проведения"), p(14), 15),
        centred(td(vertical(col(QStringLiteral("Класс, за который выступал"), QStringLiteral("param151"), 8)), centre)),
        col(QStringLiteral("Предмет"), p(16), 15),
        centred(td(vertical(col(QStringLiteral("Необходимость проживания в гостинице"), p(17), 8)), centre)),
        col(QStringLiteral("Дата заезда участника"), p(18), 12),
        col(QStringLiteral("Дата отъезда участника"), p(19), 12),
        decoded(col(QStringLiteral("Сотовый телефон участника"), p(20), 15)),
        shaded(td(col(QStringLiteral("Статус"), p(21), 15), kShaded)),
        shaded(td(col(QStringLiteral("Фамилия"), p(22), 15), kShaded)),
        shaded(td(col(QStringLiteral("Имя"), p(23), 15), kShaded)),
        shaded(td(col(QStringLiteral("Отчество"), p(24), 15), kShaded)),
        small(shaded(td(col(QStringLiteral("Место работы"), p(25), 25),
            QStringLiteral("<td bgcolor=\"FFFFCC\"><font size=\"2\">")))),
        shaded(td(col(QStringLiteral("Должность"), p(26), 15), kShaded)),
        shaded(td(col(QStringLiteral("Муниципальное образование"), p(27), 16), kShaded)),
        col(QStringLiteral("Фамилия"), p(28), 15),
        col(QStringLiteral("Имя"), p(29), 15),
        col(QStringLiteral("Отчество"), p(30), 15),
        centred(td(vertical(col(QStringLiteral("Необходимость проживания в гостинице"), p(31), 8)), centre)),
        col(QStringLiteral("Должность"), p(32), 15),
        small(td(col(QStringLiteral("Образовательная организация"), p(33), 25), smallTd)),
        col(QStringLiteral("электронная почта"), p(34), 20),
        col(QStringLiteral("Сотовый телефон"), p(35), 12),
        col(QStringLiteral("Дата заезда сопровождающего"), p(36), 12),
        col(QStringLiteral("Дата отъезда сопровождающего"), p(37), 12),
    };
    // Participant 1–21, teacher 22–28 (shaded and merged), maintainer 29–38: together these match
    // the 38 columns above.
    f.groups = {
        {1, 21, QStringLiteral("Участник"), false, true},
        {22, 28, QStringLiteral("Учитель (наставник), подготовивший участника"), true, true},
        {29, 38, QStringLiteral("Сопровождающий"), false, true},
    };
    // Only the teacher block, columns 22 to 28, is highlighted in the workbook. The maintainer
    // block is left unfilled.
    f.fillFirst = 22;   // V
    f.fillLast = 28;   // AB
    return f;
}

// Maps a hotel flag of 1 or 0 to a label, and anything else, NULL included, to the undetermined
// label. The alias follows END and may carry the separating comma: "AS hotelM," ends the line
// before J.`surname`.
QString hotelCase(const QString& column, const QString& alias)
{
    return QStringLiteral("CASE\nWHEN %1 = 1 THEN \"Да\"\nWHEN %1 = 0   THEN \"Нет\"\nELSE \"Не опр.\"\nEND %2")
        .arg(column, alias);
}

// The FROM/WHERE shared by the short rows and their count, so both read the same rows. It joins
// the application to its user, action area and maintainer, and takes the period marked active.
// areaID fills %1 and stage fills %2 (levelolimpID). All three values are integers formatted into
// the text.
QString shortFromWhere(int areaID, int olympiadID, int stage)
{
    QString s = QStringLiteral("FROM `tkz_users` A ,`tkz_application` O, `tkz_areas` F,`tkz_maintainer` J\n"
                               "WHERE\n"
                               "O.`userID`=A.`id`\n"
                               "and O.`areaID`=%1\n"
                               "and `levelolimpID`=%2\n"
                               "and O.`periodID`=(SELECT `id` FROM `tkz_periods` WHERE `active`=1)\n")
                    .arg(areaID)
                    .arg(stage);
    // An olympiadID of 0 or below adds no filter, so every olympiad of the area is returned.
    if (olympiadID > 0)
        s += QStringLiteral("and O.`educationlListID`=%1\n").arg(olympiadID);
    // These equality joins drop any application whose maintainer or action area has no matching
    // row.
    s += QStringLiteral("and J.`id`=O.`maintainerID`\nand F.id=O.`actionareaID`");
    return s;
}

// A pupil with two teacher records for the olympiad fills one row per record.
QString fullFromWhere(int areaID, int olympiadID, int stage, bool leadingBlank)
{
    // stage fills %1 and areaID fills %2, the opposite order to shortFromWhere. Besides the pupil,
    // school, status, areas and maintainer, the join takes the mentor rows for the same pupil,
    // olympiad and period, so an application with no mentor record gives no row.
    QString s = QStringLiteral(
        "FROM `tkz_application` A, `tkz_users` B ,`tkz_users4add` C, `tkz_schools` D,`tkz_statusparticipant` E, `tkz_areas` J, `tkz_educationallist` I\n"
        ",`tkz_usersmentor` F,`tkz_usersmentortype` K,`tkz_maintainer` L, `tkz_areas` M\n"
        "WHERE\n"
        "A.`levelolimpID`=%1\n"
        "and A.`areaID`=%2\n"
        "and A.`userID`=B.`id`\n"
        "and A.`periodID`=(SELECT `id` FROM `tkz_periods` WHERE `active`=1)\n"
        "and B.`roleID`=4\n"
        "and C.`usersID`=B.`id`\n"
        "and B.`schoolID`=D.`id`\n"
        "and E.`id`=A.`statusparticipantID`\n"
        "and J.`id`=A.`actionareaID`\n"
        "and A.`educationlListID`=I.`id`\n"
        "and F.`UsersID`=A.`userID`\n"
        "and F.`educationListID`=A.`educationlListID`\n"
        "and F.`usersmentortypeID`=K.`id`\n"
        "and F.`periodsID`=A.`periodID`\n"
        "and L.`id`=A.`maintainerID`\n"
        "and M.`id`=B.`areaID`")
                    .arg(stage)
                    .arg(areaID);
    // leadingBlank changes only whitespace in the SQL text. The condition is the same for the rows
    // and for the counts.
    if (olympiadID > 0)
        s += (leadingBlank ? QStringLiteral("\n and A.`educationlListID`=%1")
                           : QStringLiteral("\nand A.`educationlListID`=%1"))
                 .arg(olympiadID);
    return s;
}

}   // namespace

// Both layouts are built on the first call, as function-local statics initialised once even across
// threads. They live until the program exits, so references to them may be kept, as sheet()'s
// callbacks do.
const FormLayout& layout(Form form)
{
    static const FormLayout shortForm = makeShort();
    static const FormLayout fullForm = makeFull();
    return form == Form::Short ? shortForm : fullForm;
}

// The event name comes from a subquery on educationlListID. The columns are aliased to match the
// short layout's fields.
QString shortSql(int areaID, int olympiadID, int stage)
{
    return QStringLiteral(
               "SELECT (SELECT `nameEdu` FROM `tkz_educationallist` WHERE id=O.`educationlListID`) as nameEdu, A.`surname`,A.`name`,A.`patronymic`, F.name as actionarea,\n")
        + hotelCase(QStringLiteral("O.`hotel`"), QStringLiteral("AS hotelU"))
        + QStringLiteral("\n,O.`dateIn`,O.`dateOut`,A.`phone`,\n")
        + hotelCase(QStringLiteral("J.`hotel`"), QStringLiteral("AS hotelM,"))
        + QStringLiteral(
            "\nJ.`surname` as surnameM, J.`name` as nameM, J.`patronymic` as patronymicM, J.`dateIn` as  dateInM, J.`dateOut` as dateOutM,\n"
            "J.`phone` as phoneM, J.`post`, J.`educationalOrg`, J.`eMail` as eMailM\n")
        + shortFromWhere(areaID, olympiadID, stage);
}

QString shortCountSql(int areaID, int olympiadID, int stage)
{
    // Counts the rows of the same FROM/WHERE, which is the number of rows the short form would
    // show.
    return QStringLiteral("SELECT count(*) as RecordCount\n") + shortFromWhere(areaID, olympiadID, stage);
}

QString fullSql(int areaID, int olympiadID, int stage)
{
    // DISTINCT drops rows that are identical in every selected column. Gender, health limitations
    // and an empty or NULL school address get labels. Rows are ordered by subject, then surname,
    // name and patronymic.
    return QStringLiteral(
               "SELECT DISTINCT B.`surname`as param1, B.`name` as param2, B.`patronymic` as param3,\n"
               "CASE\nWHEN C.`gender` = 1 THEN \"М\"\nWHEN C.`gender` = 0   THEN \"Ж\"\nELSE \"Не опр.\"\nEND as param4,\n"
               "C.`birthday` as param5, C.`citizenship` as param6,\n"
               "CASE\nWHEN C.`ovz` = 1 THEN \"Имеются\"\nWHEN C.`ovz` = 0   THEN \"Не имеются\"\nELSE \"Не опр.\"\nEND as param7,\n"
               "D.`fullname` as param8,A.`classStudy` as param9, E.`nameStatus` as param10, A.`result` as param11,\n"
               "case when D.`adress` IS NULL or D.`adress` = \"\"\nthen \"Не определен\"\nelse D.`adress`\nend as param12,\n"
               "D.`name` as param13, J.`name` as param14,A.`classStudy` as param15,A.`classPart` as param151, I.`nameEdu` as param16,\n")
        + hotelCase(QStringLiteral("A.`hotel`"), QStringLiteral("as param17,"))
        + QStringLiteral(
            "\nA.dateIn as param18, A.dateOut as param19,  B.`phone` as param20,\n"
            "K.`namementor` as param21,F.`surname` as param22,F.`name` as param23,F.`patronymic` as param24,F.`placeOfwork` as param25,F.`postWork` as param26, J.`name` as param27,\n"
            "L.`surname` as param28,L.`name` as param29,L.`patronymic` as param30,\n")
        + hotelCase(QStringLiteral("L.`hotel`"), QStringLiteral(" as param31,"))
        + QStringLiteral(
            "\nL.`post` as param32,L.`educationalOrg` as param33,L.`eMail` as param34,L.`phone` as param35,L.`dateIn` as param36,L.`dateOut` as param37\n")
        + fullFromWhere(areaID, olympiadID, stage, true) + QStringLiteral("\norder by param16,param1,param2,param3");
}

QString fullCountsSql(int areaID, int olympiadID, int stage)
{
    // RecordCount counts join rows, one per mentor record, while EntryCount counts distinct
    // applications. One pupil with two mentor records gives RecordCount 2 and EntryCount 1.
    return QStringLiteral("SELECT count(*) as RecordCount, count(DISTINCT A.`id`) as EntryCount\n")
        + fullFromWhere(areaID, olympiadID, stage, false);
}

QString cellText(const Dataset& ds, int record, const Column& column, int field)
{
    // A column without a field is the 1-based running number: record 0 shows "1".
    if (column.field.isEmpty())
        return QString::number(record + 1);
    if (column.decoded)
        return TDataMC::decode(ds.value(record, field));
    return ds.displayText(record, field);
}

QString filePrefix(Form form, const QString& olympiad)
{
    return layout(form).filePrefix + TextFiles::safeFileName(olympiad) + QStringLiteral(")_");
}

// The date is read once, so every candidate name tried in one call carries the same day.
// SheetFiles::fileName gives an .xlsx name; its five-character extension is cut and ".html" is
// added. n counts up from 0 until no such file exists in dir: if (0)… and (1)… exist, (2)… is
// returned.
QString freeHtmlPath(const QString& dir, const QString& prefix)
{
    const QDir d(dir);
    const QDate today = QDate::currentDate();
    for (int n = 0;; ++n) {
        QString name = SheetFiles::fileName(n, prefix, today);
        name.chop(5);   // ".xlsx"
        const QString path = d.filePath(name + QStringLiteral(".html"));
        if (!QFileInfo::exists(path))
            return path;
    }
}

// Builds the sheet: three title rows, then the group row and the heading row written by
// writeHeader, then the data. The callbacks capture f by reference, which stays valid only because
// layout() returns a static.
SheetDescription sheet(Form form, const QString& olympiad)
{
    const FormLayout& f = layout(form);
    SheetDescription d;
    d.folder = QStringLiteral("Заявки");
    d.prefix = filePrefix(form, olympiad);
    d.titles = {SheetTitles::ministry(), SheetTitles::centre(), olympiad + f.titleText};
    // Row 5 gets height 120. With three title rows and two header rows, that is the heading row,
    // where the turned headings need the room.
    d.rowHeights = {{5, 120}};
    d.headerRows = 2;
    for (int i = 0; i < f.columns.size(); ++i) {
        const Column c = f.columns.at(i);
        SheetColumn s;
        s.header = c.heading;
        s.width = c.width;
        s.field = c.field;
        if (c.decoded)
            // The column's index is found once per read of the rows, not per cell.
            s.text = [field = c.field, index = -1, generation = ~quint64(0)](const Dataset& ds, int rec) mutable {
                // generation starts as all ones, so the first call looks the index up. Each new
                // generation of the dataset forces another lookup.
                if (generation != ds.generation()) {
                    index = ds.fieldIndex(field);
                    generation = ds.generation();
                }
                return TDataMC::decode(ds.value(rec, index));
            };
        d.columns << s;
    }
    // last is the column count. Workbook columns are 1-based, hence the c + 1 below.
    const int last = f.columns.size();
    // The group row comes first. A merged group spans its columns, while an unmerged one puts its
    // text in its first column only. The headings go one row below.
    d.writeHeader = [&f, last](Workbook& wb, int firstHeaderRow) {
        for (const Group& g : f.groups) {
            if (g.merged)
                wb.range(firstHeaderRow, g.firstColumn, firstHeaderRow, g.lastColumn).merge();
            wb.setText(firstHeaderRow, g.firstColumn, g.text);
        }
        const int headingRow = firstHeaderRow + 1;
        for (int c = 0; c < last; ++c) {
            wb.setText(headingRow, c + 1, f.columns.at(c).heading);
            if (f.columns.at(c).vertical)
                wb.range(headingRow, c + 1, headingRow, c + 1).orientation(90);
        }
    };
    // The full form's red bold "Имеются" is decided row by row, from the
    // value the cell shows.
    QList<int> red, small;
    // Collects 1-based workbook columns: the red ones for the row check and the small ones for the
    // 8-point font. In the short form both lists stay empty, so no rowFormats is set.
    for (int c = 0; c < last; ++c) {
        if (f.columns.at(c).redWhenPresent)
            red << c + 1;
        if (f.columns.at(c).smallFont)
            small << c + 1;
    }
    if (!red.isEmpty())
        d.rowFormats = [&f, red, index = QVector<int>(), generation = ~quint64(0)](
                           Workbook::RowFormats& formats, const Dataset& ds, int rec) mutable {
            if (generation != ds.generation()) {
                index.clear();
                for (int c : red)
                    index << ds.fieldIndex(f.columns.at(c - 1).field);
                generation = ds.generation();
            }
            for (int i = 0; i < red.size(); ++i)
                if (ds.displayText(rec, index.at(i)) == QStringLiteral("Имеются"))
                    formats.bold(red.at(i)).fontColorIndex(red.at(i), 3);
        };
    if (form == Form::Full)
        d.selectRow = 5;
    // With data from row 6, the heading row is 5 and the fill runs from row 4, the group row, to
    // the last row. The small font is applied only when at least one data row exists; centring and
    // the fill still cover the header rows of an empty list.
    d.formatRows = [&f, last, small](Workbook& wb, int firstData, int lastRow) {
        const int headingRow = firstData - 1;
        if (lastRow >= firstData)
            for (int c : small)
                wb.range(firstData, c, lastRow, c).fontSize(8);
        for (int c = 0; c < last; ++c)
            if (f.columns.at(c).centred)
                wb.range(headingRow, c + 1, lastRow, c + 1).hAlign(Workbook::HAlign::Center);
        wb.range(headingRow - 1, f.fillFirst, lastRow, f.fillLast).fill(SheetColors::Highlight);
    };
    return d;
}

}   // namespace AppExport
