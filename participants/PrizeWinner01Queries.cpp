/*
 * Reads and writes the success-dynamics sheet. The PrizeWinner01Sql functions build the statements
 * with the olympiad and area ids written into them. readDynamics runs the statements in order
 * (years, olympiads, then the pupils and their history, streamed in batches) and collects the
 * results in a DynamicsData. writeDynamics lays out headers for every year, olympiad and stage,
 * then streams one row per pupil, looking each cell up in the status hash. The header and the rows
 * derive a cell's column from its year, olympiad and stage in the same nesting order, so both
 * loops must keep that order.
 */
#include "participants/PrizeWinner01Queries.h"

#include <QSet>

#include "data/AUnitDataMC.h"
#include "data/Dataset.h"
#include "data/StreamedRead.h"
#include "export/ExportSheet.h"
#include "export/Workbook.h"
#include "participants/CheckLists.h"

namespace PrizeWinner01Sql {

// Only the years from the first to the last year that has any application, inclusive.
QString yearsSql()
{
    return QStringLiteral(
        "SELECT `id`,`name` FROM `tkz_periods` WHERE `id`>=(SELECT min(`periodID`) FROM `tkz_application`)"
        " and `id`<=(SELECT max(`periodID`) FROM `tkz_application`) order by `id`");
}

QString olympiadsSql(const QList<int>& olympiads)
{
    return QStringLiteral("SELECT `nameEdu`,`id` FROM `tkz_educationallist` WHERE `id` in (%1) order by `nameEdu`,`id`")
        .arg(joinKeys(olympiads));
}

// Returned as separate lines, which readDynamics joins with newlines. Only pupils with an
// application in the area whose status is 5, 6, 7, 10, 11 or 12 are listed, ordered by status and
// then by name.
QStringList pupilsSql(const QList<int>& olympiads, int area)
{
    return {
        QStringLiteral(
            "SELECT DISTINCT A.`userID`,B.`surname`,B.`name`,B.`patronymic`,C.`name` as areaName, D.`fullname`"),
        QStringLiteral("FROM `tkz_application` A , `tkz_users` B, `tkz_areas` C,`tkz_schools` D"),
        QStringLiteral("WHERE A.`educationlListID` in (%1)").arg(joinKeys(olympiads)),
        QStringLiteral("and A.`statusparticipantID` in (5,6,7,10,11,12)"),
        QStringLiteral("and A.`areaID`=%1").arg(area),
        QStringLiteral("and A.`userID`=B.`id` and A.`areaID`=C.`id` and D.`id`=B.`schoolID`"),
        QStringLiteral("Order by A.`statusparticipantID`,B.`surname`,B.`name`,B.`patronymic`"),
    };
}

QString historySql(const QList<int>& olympiads, int area)
{
    // Every entry of the listed pupils in the chosen olympiads, in whatever
    // area it was made; the first entry of a cell decides it.
    return QStringLiteral(
        "SELECT H.`userID`,H.`educationlListID`,H.`levelolimpID`,H.`periodID`,H.`statusparticipantID`"
        " FROM `tkz_application` H JOIN (SELECT DISTINCT `userID` FROM `tkz_application`"
        " WHERE `educationlListID` in (%1) and `statusparticipantID` in (5,6,7,10,11,12) and `areaID`=%2) W"
        " ON W.`userID`=H.`userID` WHERE H.`educationlListID` in (%1) order by H.`id`")
        .arg(joinKeys(olympiads))
        .arg(area);
}

}   // namespace PrizeWinner01Sql

// Hashes all four fields, the same ones operator== compares, so equal keys always give equal
// hashes.
size_t qHash(const DynamicsData::Key& k, size_t seed)
{
    return qHashMulti(seed, k.user, k.edu, k.level, k.period);
}

DynamicsData readDynamics(const QList<int>& olympiads, int area, bool withHistory)
{
    DynamicsData d;
    Dataset q;
    q.setSqlText(PrizeWinner01Sql::yearsSql());
    q.open();
    for (int r = 0; r < q.recordCount(); ++r)
        d.periods << TYear {
            q.value(r, QStringLiteral("id")).toInt(), q.value(r, QStringLiteral("name")).toString().left(10)};

    q.setSqlText(PrizeWinner01Sql::olympiadsSql(olympiads));
    q.open();
    for (int r = 0; r < q.recordCount(); ++r)
        d.Olimp << Tolimp {q.value(r, QStringLiteral("id")).toInt(), q.value(r, QStringLiteral("nameEdu")).toString()};

    q.close();
    // The pupils and their entries are taken as the server sends them: a
    // whole result held beside what is kept of it would cost several times
    // more.  The same area and school names are kept once.
    QSet<QString> names;
    // When the text was seen before, returns the copy already in the set, so all pupils of one
    // school share a single string buffer through QString's implicit sharing.
    const auto once = [&names](const QVariant& v) {
        const QString text = v.toString();
        const auto known = names.constFind(text);
        if (known != names.constEnd())
            return *known;
        names.insert(text);
        return text;
    };
    QVector<int> pc;
    DataMC->runStatement(
        [&](const QSqlDatabase& db) {
            return StreamedRead::runInBatches(
                db, PrizeWinner01Sql::pupilsSql(olympiads, area).join(QLatin1Char('\n')), 1024,
                [&](const QStringList& fields) {
                    // The field-name callback clears what was read before and records where each
                    // wanted column sits in the result. The row callback below then reads by those
                    // positions, whatever order the server sends the columns in.
                    d.pupils.clear();
                    pc.clear();
                    for (const char* f : {"userID", "surname", "name", "patronymic", "areaName", "fullname"})
                        pc << fields.indexOf(QLatin1String(f));
                },
                [&](QVector<QVector<QVariant>>&& rows) {
                    for (const QVector<QVariant>& r : rows) {
                        DynamicsData::Pupil p;
                        // pc holds the six positions in the order of the names listed above: 0 is
                        // userID, 4 is the area name and 5 is the school name.
                        p.userID = r[pc[0]].toInt();
                        p.surname = TDataMC::decode(r[pc[1]]);
                        p.name = TDataMC::decode(r[pc[2]]);
                        p.patronymic = TDataMC::decode(r[pc[3]]);
                        p.areaName = once(r[pc[4]]);
                        p.fullname = once(r[pc[5]]);
                        d.pupils << p;
                    }
                });
        },
        false);
    // Without history the status hash stays empty; a sheet written from such data would show every
    // cell as not a leader.
    if (!withHistory)
        return d;

    int cu = 0, ce = 0, cl = 0, cp = 0, cs = 0;
    DataMC->runStatement(
        [&](const QSqlDatabase& db) {
            return StreamedRead::runInBatches(
                db, PrizeWinner01Sql::historySql(olympiads, area), 1024,
                [&](const QStringList& fields) {
                    d.status.clear();   // a read run again starts afresh
                    cu = fields.indexOf(QStringLiteral("userID"));
                    ce = fields.indexOf(QStringLiteral("educationlListID"));
                    cl = fields.indexOf(QStringLiteral("levelolimpID"));
                    cp = fields.indexOf(QStringLiteral("periodID"));
                    cs = fields.indexOf(QStringLiteral("statusparticipantID"));
                },
                [&](QVector<QVector<QVariant>>&& rows) {
                    for (const QVector<QVariant>& r : rows) {
                        // Rows come ordered by application id, so when one pupil has several
                        // entries for the same olympiad, stage and year, the check below keeps the
                        // status of the earliest one.
                        const DynamicsData::Key k {r[cu].toInt(), r[ce].toInt(), r[cl].toInt(), r[cp].toInt()};
                        if (!d.status.contains(k))
                            d.status.insert(k, r[cs].toInt());
                    }
                });
        },
        false);
    return d;
}

// The cell reference of a row and column, as Workbook forms it.
static QString ref(int row, int col)
{
    return Workbook::RefToCell(row, col);
}

// The range text: the two corner cells joined by a colon.
static QString block(int row1, int col1, int row2, int col2)
{
    return ref(row1, col1) + QLatin1Char(':') + ref(row2, col2);
}

void writeDynamics(Workbook& wb, const DynamicsData& d, const std::function<void(int)>& step)
{
    static const QString stages[3] = {
        QStringLiteral("Школьный"), QStringLiteral("Муниципальный"), QStringLiteral("Региональный")};
    static const QString none = QStringLiteral("Не вошел(ла) в лидеры или не участвовал(а)");
    static const QString win = QStringLiteral("Победитель");
    static const QString prize = QStringLiteral("Призер");
    // O is the number of olympiads, Y the number of years and C the last column: 6 fixed columns
    // plus 3 stages per olympiad per year. For example, 2 olympiads over 3 years give C = 2*3*3+6
    // = 24.
    const int O = int(d.Olimp.size());
    const int Y = int(d.periods.size());
    const int C = d.lastColumn();

    for (int r = 1; r <= 3; ++r)
        wb.range(block(r, 1, r, C)).merge();
    wb.setText(1, 1, SheetTitles::ministry());
    wb.setText(2, 1, SheetTitles::centre());
    wb.setText(3, 1,
        QStringLiteral("Cписoк победителей (призеров) и их история участия по годам, этапам, олимпиадам, "
                       "муниципальным образованиям"));
    const struct {
        const char* title;
        double width;
    } fixed[] = {{"№ п/п", 7}, {"Фамилия", 15}, {"Имя", 15}, {"Отчество", 15}, {"Муниципальное образование", 20},
        {"Полное название общеобразовательного учреждения по уставу", 33}};
    // Each of the six fixed columns spans rows 4 to 6, beside the three header rows of the stage
    // columns.
    for (int c = 1; c <= 6; ++c) {
        wb.range(block(4, c, 6, c)).merge();
        wb.setText(4, c, QString::fromUtf8(fixed[c - 1].title));
        wb.setColumnWidth(c, fixed[c - 1].width);
    }
    for (int i = 0; i < Y; ++i) {
        // The first column of year i. Each year takes 3*O columns after column 6, so with O = 2,
        // year 0 starts at column 7 and year 1 at column 13.
        const int P = O * i * 3 + 7;
        // Without olympiads a year has no columns, so there is nothing to merge or title.
        if (O > 0) {
            wb.range(block(4, P, 4, P + 3 * O - 1)).merge();
            wb.setText(4, P, QStringLiteral("Учебный год: ") + d.periods.at(i).name);
        }
        for (int j = 0; j < O; ++j) {
            const int Q = P + 3 * j;
            wb.range(block(5, Q, 5, Q + 2)).merge();
            wb.setText(5, Q, d.Olimp.at(j).name);
            for (int s = 0; s < 3; ++s) {
                // Row 6 names the stage; s = 0..2 matches levels 1..3 in the rows below.
                wb.setText(6, Q + s, stages[s]);
                wb.setColumnWidth(Q + s, 20);
            }
        }
    }
    // The three title rows and the first header row are centred, bold and wrapped; rows 5 and 6
    // get only the wrapping set just below.
    wb.range(block(1, 1, 4, C)).wrap().hAlign(Workbook::HAlign::Center).vAlign(Workbook::VAlign::Center).bold();
    // The formats of the table reach to the sheet's end: the rows are
    // streamed, and the writer stops at the last one.
    constexpr int firstRow = 7;
    wb.range(block(1, 1, Workbook::MaxRows, C)).wrap();
    wb.range(block(firstRow, 1, Workbook::MaxRows, C)).vAlign(Workbook::VAlign::Top);
    wb.range(block(1, 1, Workbook::MaxRows, C)).borders();
    wb.select(CellRange::parse(u"A5"));

    // libxlsxwriter writes one batch of pupils on its own thread while the
    // next is made.
    wb.startStreaming(firstRow);
    // The three cell values are made once and then copied into each row.
    const QVariant noneCell(none), winCell(win), prizeCell(prize);
    constexpr int batchSize = 64;
    std::vector<Workbook::StreamRow> rows;
    std::vector<Workbook::RowFormats> formats;
    for (int n = 0; n < d.pupils.size(); ++n) {
        const DynamicsData::Pupil& p = d.pupils.at(n);
        Workbook::StreamRow cells;
        cells.reserve(size_t(C));
        cells.emplace_back(double(n + 1));
        for (const QString* text : {&p.surname, &p.name, &p.patronymic, &p.areaName, &p.fullname})
            cells.emplace_back(*text);
        Workbook::RowFormats marks;
        // Data columns start at 7, right after the fixed ones, and advance once per stage in the
        // same year, olympiad, stage order as the header loops.
        int col = 7;
        for (const TYear& y : d.periods)
            for (const Tolimp& o : d.Olimp)
                for (int level = 1; level <= 3; ++level, ++col) {
                    const auto it = d.status.constFind(DynamicsData::Key {p.userID, o.id, level, y.id});
                    // A pupil with no entry at this stage counts as status 0 and gets the none
                    // text.
                    const int s = it == d.status.constEnd() ? 0 : it.value();
                    // Statuses 5 to 7 read as winner and 10 to 12 as prize-winner, the same
                    // statuses the pupil query selects by; both kinds of cell are highlighted.
                    if (s >= 5 && s <= 7) {
                        cells.push_back(winCell);
                        marks.fill(col, col, SheetColors::Highlight);
                    } else if (s >= 10 && s <= 12) {
                        cells.push_back(prizeCell);
                        marks.fill(col, col, SheetColors::Highlight);
                    } else {
                        cells.push_back(noneCell);
                    }
                }
        rows.push_back(std::move(cells));
        formats.push_back(std::move(marks));
        // A batch goes out at 64 rows or at the last pupil, so 130 pupils are sent as 64, 64 and
        // 2; with no pupils nothing is appended.
        if (rows.size() == batchSize || n + 1 == d.pupils.size()) {
            wb.appendRows(std::move(rows), std::move(formats));
            rows.clear();
            formats.clear();
        }
        // step gets the count of pupils done so far: 1 after the first.
        if (step)
            step(n + 1);
    }
}
