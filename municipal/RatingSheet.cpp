/*
 * Describes the final rating workbook for the common sheet writer. readFirstMentors runs one
 * mentor statement for the listed pupils and keeps each pupil's first mentor. describe builds the
 * titles, the seven participant columns and the six mentor columns, whose text is looked up in
 * that hash. The callbacks hold the hash through a shared pointer, so it lives as long as any copy
 * of the description does.
 */
#include "municipal/RatingSheet.h"

#include "data/Dataset.h"

namespace RatingSheet {

namespace {
constexpr int kColumns = 13;   // A .. M
constexpr int kParticipantColumns = 7;
}   // namespace

FirstMentors readFirstMentors(const RatingQueries::Filter& listed)
{
    Dataset mentors;
    mentors.setObjectName(QStringLiteral("GETmentor"));
    mentors.setSql(RatingQueries::mentorsOfListed(listed));
    mentors.open();
    FirstMentors first;
    // By pupil and then mentor id: the first row of a pupil is the one kept.
    for (int m = mentors.recordCount() - 1; m >= 0; --m) {
        QStringList cells;
        // Columns 1 to 6 are namementor through postWork; column 0, usersID, is the key.
        for (int c = 1; c <= 6; ++c)
            cells << mentors.value(m, c).toString();
        first.insert(mentors.value(m, 0).toInt(), cells);
    }
    return first;
}

SheetDescription describe(
    const QString& olympiadName, const QString& areaName, std::shared_ptr<const FirstMentors> mentors)
{
    SheetDescription d;
    d.folder = QStringLiteral("Рейтинги");
    d.prefix = QStringLiteral(" Окончательный_рейтинг_");
    d.caption = QStringLiteral("Рейтинг по результатам муниципального этапа");
    d.rowsStage = QStringLiteral("Импорт данных");   // without the dots of the other lists
    d.titles = {SheetTitles::ministry(), SheetTitles::centre(SheetTitles::Centre::AreaSentence, areaName),
        olympiadName + QStringLiteral(". Рейтинг муниципального этапа")};

    auto mentorCell = [mentors](int part) {
        return [mentors, part](const Dataset& ds, int record) {
            // A pupil without a mentor row gets an empty cell, and value(part) also gives empty
            // text when the stored list is shorter than part.
            const auto it = mentors->constFind(ds.value(record, QStringLiteral("userID")).toInt());
            return it == mentors->constEnd() ? QString() : it.value().value(part);
        };
    };
    auto column = [](const char* header, double width, const char* field, bool centred = false) {
        SheetColumn c;
        c.header = QString::fromUtf8(header);
        c.width = width;
        c.field = QString::fromLatin1(field);
        c.centred = centred;
        return c;
    };
    SheetColumn number = column("№ п/п", 6, "", true);
    // The number comes from the row's place in the dataset, so the first row reads "1.".
    number.text = [](const Dataset&, int record) { return QString::number(record + 1) + QLatin1Char('.'); };
    d.columns = {
        number,
        column("Полное наименование ОО", 40, "fullname"),
        column("Фамилия, Имя, Отчество участника", 40, "fioCalc"),
        column("Класс обучения", 9, "classStudy", true),
        column("Класс участия", 8, "classPart", true),
        column("Баллы", 8, "result", true),
        column("Статус", 40, "nameStatus"),
    };
    const char* mentorHeaders[6][2] = {{"Тип наставника", "30"}, {"Фамилия", "20"}, {"Имя", "20"}, {"Отчество", "20"},
        {"Место работы", "40"}, {"Должность", "30"}};
    for (int i = 0; i < 6; ++i) {
        SheetColumn c = column(mentorHeaders[i][0], QString::fromLatin1(mentorHeaders[i][1]).toDouble(), "");
        c.text = mentorCell(i);
        d.columns << c;
    }

    // Row 4 names the two groups of columns, row 5 holds the headers.
    d.headerRows = 2;
    d.writeHeader = [columns = d.columns](Workbook& wb, int first) {
        // The first header row merges columns A to G over the participant data and H to M over the
        // mentor data; the column headers go on the row after it.
        wb.range(first, 1, first, kParticipantColumns).merge();
        wb.range(first, kParticipantColumns + 1, first, kColumns).merge();
        wb.setText(first, 1, QStringLiteral("Сведения об участнике"));
        wb.setText(first, kParticipantColumns + 1, QStringLiteral("Сведения о наставнике"));
        for (int c = 0; c < columns.size(); ++c)
            wb.setText(first + 1, c + 1, columns.at(c).header);
    };
    d.finish = [](Workbook& wb, int, int last) {
        // Wrapping and vertical centring cover the sheet from row 1 to the last written row; the
        // fill of the mentor block starts at row 4, the row that names the groups.
        wb.range(1, 1, last, kColumns).wrap().vAlign(Workbook::VAlign::Center);
        wb.range(4, kParticipantColumns + 1, last, kColumns).fill(SheetColors::MentorBlock);
    };
    d.selectRow = 5;
    return d;
}

}   // namespace RatingSheet
