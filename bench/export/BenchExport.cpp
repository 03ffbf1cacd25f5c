// Writes a municipal rating of many rows (13 columns, title block with merges,
// two header rows, a colour rule, the mentor block fill, borders over the
// table) either through the Workbook engine or through hand-written
// libxlsxwriter calls producing the same cells and formats, and reports the
// time and the process's peak memory.  It also dumps the same rows as TSV for
// the openpyxl comparison.
//
//   bench_export ours OUT.xlsx [ROWS]
//   bench_export raw  OUT.xlsx [ROWS]       constant memory (inline strings), as ours
//   bench_export shared OUT.xlsx [ROWS]     libxlsxwriter's shared string table instead
//   bench_export tsv  OUT.tsv  [ROWS]
//
// Prints "seconds=S peak_mib=M" (ours, raw, shared).

#include "export/Workbook.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTextStream>

#include <xlsxwriter.h>

#include <sys/resource.h>

#include <cstdio>
#include <vector>

namespace {

// Matches the length of kHeaders and kWidths; every loop over cells runs to this count.
constexpr int kCols = 13;
// Sheet row, 1-based: rows 1-3 are titles, row 4 holds the two group captions and row 5 the
// headers. writeRaw uses kFirstDataRow - 1 as its 0-based row.
constexpr int kFirstDataRow = 6;
constexpr uint32_t kGrey = 12829635;   // the colour rule's rows
constexpr uint32_t kMentor = 14745599;   // the mentor block

const char* const kTitle1 = "Министерство образования Вельтинской области";
const char* const kTitle2 =
    "Образовательный центр \"Тавелин\". Муниципальное образование: Вельтинский муниципальный район";
const char* const kTitle3 = "Математика. Рейтинг муниципального этапа";
// Indexes 0-6 are the participant columns (A:G) and 7-12 the mentor columns (H:M), matching the
// merges of row 4.
const char* const kHeaders[kCols] = {"№ п/п", "Полное наименование ОО", "Фамилия, Имя, Отчество участника",
    "Класс обучения", "Класс участия", "Баллы", "Статус", "Тип наставника", "Фамилия", "Имя", "Отчество",
    "Место работы", "Должность"};
// The same widths are passed to both writers.
const double kWidths[kCols] = {6, 40, 40, 9, 8, 8, 40, 30, 20, 20, 20, 40, 30};

// Rows built from pools of realistic texts, the same for every writer.
class RatingData {
public:
    // The pools are fixed: 20 surnames × 10 names × 8 patronymics × 2 sexes give 3200 pupils, plus
    // 40 schools, 7 classes and 201 scores.
    explicit RatingData(int rows) : m_rows(rows)
    {
        const QStringList surnames = {"Иванов", "Смирнов", "Кузнецов", "Попов", "Васильев", "Петров", "Соколов",
            "Михайлов", "Новиков", "Фёдоров", "Морозов", "Волков", "Алексеев", "Лебедев", "Семёнов", "Егоров", "Павлов",
            "Козлов", "Степанов", "Николаев"};
        const QStringList male = {
            "Александр", "Дмитрий", "Максим", "Сергей", "Андрей", "Алексей", "Артём", "Илья", "Кирилл", "Михаил"};
        const QStringList female = {
            "Анастасия", "Мария", "Анна", "Виктория", "Екатерина", "Наталья", "Марина", "Полина", "Софья", "Дарья"};
        const QStringList fathers = {
            "Александров", "Дмитриев", "Сергеев", "Андреев", "Алексеев", "Николаев", "Владимиров", "Викторов"};
        for (int s = 0; s < surnames.size(); ++s)
            for (int n = 0; n < male.size(); ++n)
                for (const QString& father : fathers) {
                    m_pupils << surnames[s] + u' ' + male[n] + u' ' + father + QStringLiteral("ич");
                    m_pupils << surnames[s] + u'а' + u' ' + female[n] + u' ' + father + QStringLiteral("на");
                }
        const QStringList kinds = {
            "Муниципальное бюджетное общеобразовательное учреждение «Средняя общеобразовательная школа № %1» г. Вельтинска",
            "Муниципальное автономное общеобразовательное учреждение «Гимназия № %1 имени А. С. Пушкина»",
            "Муниципальное бюджетное общеобразовательное учреждение «Лицей № %1 с углублённым изучением отдельных предметов»",
            "Муниципальное казённое общеобразовательное учреждение «Основная общеобразовательная школа № %1» с. Тавелино"};
        // Starting at 1 with i % 4 gives school 1 the second kind and school 4 the first.
        for (int i = 1; i <= 40; ++i)
            m_schools << kinds[i % kinds.size()].arg(i);
        for (int i = 5; i <= 11; ++i)
            m_classes << QString::number(i);
        // Scores from 0 to 100 in halves with a decimal comma: i = 7 gives "3" + ",5" = "3,5".
        for (int i = 0; i <= 200; ++i)
            m_scores << QString::number(i / 2) + (i % 2 ? QStringLiteral(",5") : QString());
        // "Участник" is listed three times, so by i % 5 three rows in five are plain participants.
        m_statuses = QStringList {"Победитель", "Призёр", "Участник", "Участник", "Участник"};
        m_mentorTypes = QStringList {"Учитель", "Педагог дополнительного образования", "Классный руководитель"};
        m_mentorSurnames = QStringList {"Кузнецова", "Орлова", "Белова", "Зайцева", "Соловьёва", "Тарасов", "Макаров"};
        m_mentorNames = QStringList {"Ольга", "Елена", "Татьяна", "Ирина", "Светлана", "Игорь", "Виктор"};
        m_mentorPatronymics =
            QStringList {"Ивановна", "Петровна", "Сергеевна", "Николаевна", "Юрьевна", "Павлович", "Андреевич"};
        m_posts = QStringList {"учитель математики", "учитель информатики", "педагог дополнительного образования",
            "заместитель директора по учебно-воспитательной работе"};
    }

    int rows() const { return m_rows; }

    // Row i (0-based) of the list; `number` receives column A's text.
    void row(int i, QString& number, const QString* cells[kCols]) const
    {
        number = QString::number(i + 1) + u'.';
        // cells[0] points into the caller's `number`, which the next call overwrites. The other
        // pointers point into this object's pools and stay valid while it lives.
        cells[0] = &number;
        // The multipliers spread neighbouring rows over the pools: i = 1 takes school 7, pupil 13
        // and score 37.
        cells[1] = &m_schools[(i * 7) % m_schools.size()];
        cells[2] = &m_pupils[(i * 13) % m_pupils.size()];
        // i / 3 makes three consecutive rows share a class, and both class columns point to the
        // same string.
        cells[3] = &m_classes[(i / 3) % m_classes.size()];
        cells[4] = cells[3];
        cells[5] = &m_scores[(i * 37) % m_scores.size()];
        cells[6] = &m_statuses[i % m_statuses.size()];
        if (hasMentor(i)) {
            cells[7] = &m_mentorTypes[i % m_mentorTypes.size()];
            cells[8] = &m_mentorSurnames[i % m_mentorSurnames.size()];
            cells[9] = &m_mentorNames[(i / 2) % m_mentorNames.size()];
            cells[10] = &m_mentorPatronymics[(i / 3) % m_mentorPatronymics.size()];
            cells[11] = &m_schools[(i * 7) % m_schools.size()];
            cells[12] = &m_posts[i % m_posts.size()];
        } else {
            // Rows without a mentor (i = 4, 9, …) point at one empty string. writeRaw turns these
            // into formatted blank cells.
            for (int c = 7; c < kCols; ++c)
                cells[c] = &m_empty;
        }
    }

    // The colour rule: every seventh pupil stands out.
    static bool coloured(int i) { return i % 7 == 3; }
    // Four rows in five have a mentor.
    static bool hasMentor(int i) { return i % 5 != 4; }

private:
    int m_rows;
    QStringList m_pupils, m_schools, m_classes, m_scores, m_statuses;
    QStringList m_mentorTypes, m_mentorSurnames, m_mentorNames, m_mentorPatronymics, m_posts;
    QString m_empty;
};

// All texts are written first, and then rectangles of the finished sheet are styled. Rows and
// columns are 1-based here.
void writeOurs(const RatingData& data, const QString& path)
{
    using HA = Workbook::HAlign;
    using VA = Workbook::VAlign;
    Workbook wb;
    wb.setTitle(QStringLiteral("Рейтинг по результатам муниципального этапа"));
    for (int r = 1; r <= 3; ++r)
        wb.range(r, 1, r, kCols).merge();
    wb.range("A4:G4").merge();
    wb.range("H4:M4").merge();
    wb.setText(1, 1, QString::fromUtf8(kTitle1));
    wb.setText(2, 1, QString::fromUtf8(kTitle2));
    wb.setText(3, 1, QString::fromUtf8(kTitle3));
    wb.setText(4, 1, u"Сведения об участнике");
    wb.setText(4, 8, u"Сведения о наставнике");
    wb.setRowHeight(2, 40);
    wb.setRowHeight(3, 40);
    for (int c = 1; c <= kCols; ++c) {
        wb.setText(5, c, QString::fromUtf8(kHeaders[c - 1]));
        wb.setColumnWidth(c, kWidths[c - 1]);
    }
    QString number;
    const QString* cells[kCols];
    for (int i = 0; i < data.rows(); ++i) {
        const int row = kFirstDataRow + i;
        data.row(i, number, cells);
        for (int c = 0; c < kCols; ++c)
            wb.setText(row, c + 1, *cells[c]);
        if (RatingData::coloured(i))
            wb.range(row, 1, row, 7).fill(kGrey);
    }
    // With 100000 rows, the last sheet row is 6 + 100000 - 1 = 100005.
    const int last = kFirstDataRow + data.rows() - 1;
    wb.range(1, 1, 5, kCols).bold().wrap().hAlign(HA::Center).vAlign(VA::Center);
    // Column A and columns D:F (the two classes and the score) are centred from the header row
    // down. writeRaw's `centre` test matches this.
    wb.range(5, 1, last, 1).hAlign(HA::Center);
    wb.range(5, 4, last, 6).hAlign(HA::Center);
    wb.range(1, 1, last, kCols).wrap().vAlign(VA::Center);
    // The mentor fill starts at the group caption in row 4, so it covers the caption, the headers
    // and the data of H:M.
    wb.range(4, 8, last, kCols).fill(kMentor);
    wb.range(1, 1, last, kCols).borders();
    // writeRaw makes the same selection with worksheet_set_selection(4, 0, 4, 0).
    wb.range("A5").select();
    wb.save(path);
}

// libxlsxwriter gives each cell one fixed format, so each combination of bold, centring and fill
// needs its own format, built before any cell is written. In constant-memory mode, libxlsxwriter
// flushes a row once a later row is written, so everything here goes strictly top to bottom.
void writeRaw(const RatingData& data, const QString& path, bool constantMemory)
{
    const QByteArray file = QFile::encodeName(path);
    lxw_workbook_options options {};
    options.constant_memory = constantMemory ? LXW_TRUE : LXW_FALSE;
    lxw_workbook* book = workbook_new_opt(file.constData(), &options);
    lxw_worksheet* sheet = workbook_add_worksheet(book, "Лист1");
    // Kept in a local because props.title points into its bytes.
    QByteArray title = QStringLiteral("Рейтинг по результатам муниципального этапа").toUtf8();
    lxw_doc_properties props {};
    props.title = title.data();
    workbook_set_properties(book, &props);

    const lxw_color_t grey = 0xC3C3C3, mentor = 0xFFFFE0;
    // Every format wraps, centres vertically and draws thin borders. `head` also bolds and centres
    // horizontally, and a fill of 0 means no fill.
    auto make = [&](bool head, bool centre, lxw_color_t fill) {
        lxw_format* f = workbook_add_format(book);
        if (head)
            format_set_bold(f);
        format_set_text_wrap(f);
        if (head || centre)
            format_set_align(f, LXW_ALIGN_CENTER);
        format_set_align(f, LXW_ALIGN_VERTICAL_CENTER);
        if (fill) {
            format_set_pattern(f, LXW_PATTERN_SOLID);
            format_set_bg_color(f, fill);
        }
        format_set_border(f, LXW_BORDER_THIN);
        return f;
    };
    lxw_format *head = make(true, true, 0), *headMentor = make(true, true, mentor);
    lxw_format *plain = make(false, false, 0), *centred = make(false, true, 0);
    lxw_format *greyPlain = make(false, false, grey), *greyCentred = make(false, true, grey);
    lxw_format* mentorPlain = make(false, false, mentor);

    for (int c = 0; c < kCols; ++c)
        worksheet_set_column(sheet, lxw_col_t(c), lxw_col_t(c), kWidths[c], nullptr);
    worksheet_merge_range(sheet, 0, 0, 0, kCols - 1, kTitle1, head);
    // Each row height is set just before that row's merge, so the rows stay in increasing order.
    worksheet_set_row(sheet, 1, 40, nullptr);
    worksheet_merge_range(sheet, 1, 0, 1, kCols - 1, kTitle2, head);
    worksheet_set_row(sheet, 2, 40, nullptr);
    worksheet_merge_range(sheet, 2, 0, 2, kCols - 1, kTitle3, head);
    worksheet_merge_range(sheet, 3, 0, 3, 6, "Сведения об участнике", head);
    worksheet_merge_range(sheet, 3, 7, 3, kCols - 1, "Сведения о наставнике", headMentor);
    // Header cells from H on take the mentor fill, as the fill over row 4 onward does in
    // writeOurs.
    for (int c = 0; c < kCols; ++c)
        worksheet_write_string(sheet, 4, lxw_col_t(c), kHeaders[c], c >= 7 ? headMentor : head);

    QString number;
    const QString* cells[kCols];
    for (int i = 0; i < data.rows(); ++i) {
        // The 0-based row 5 + i is the same sheet row as writeOurs' 1-based 6 + i.
        const lxw_row_t row = lxw_row_t(kFirstDataRow - 1 + i);
        data.row(i, number, cells);
        const bool isGrey = RatingData::coloured(i);
        for (int c = 0; c < kCols; ++c) {
            const bool centre = c == 0 || (c >= 3 && c <= 5);
            // The mentor columns ignore the colour rule, so the grey formats apply only to A:G.
            lxw_format* f = c >= 7 ? mentorPlain
                : isGrey           ? (centre ? greyCentred : greyPlain)
                                   : (centre ? centred : plain);
            // Empty texts are still written as blanks so that the cell keeps its borders and fill.
            if (cells[c]->isEmpty()) {
                worksheet_write_blank(sheet, row, lxw_col_t(c), f);
            } else {
                const QByteArray utf8 = cells[c]->toUtf8();
                worksheet_write_string(sheet, row, lxw_col_t(c), utf8.constData(), f);
            }
        }
    }
    worksheet_set_selection(sheet, 4, 0, 4, 0);
    // workbook_close writes the file, and its failures surface only here.
    const lxw_error err = workbook_close(book);
    if (err != LXW_NO_ERROR)
        throw WorkbookError(QString::fromUtf8(lxw_strerror(err)));
}

// Writes one line per row with no header: 13 tab-separated cells, then a 14th field that is 1 for
// rows of the colour rule and 0 otherwise.
void writeTsv(const RatingData& data, const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        throw WorkbookError(f.errorString());
    // `out` is declared after `f`, so it is destroyed first and flushes its text into the file
    // before the file closes.
    QTextStream out(&f);
    QString number;
    const QString* cells[kCols];
    for (int i = 0; i < data.rows(); ++i) {
        data.row(i, number, cells);
        for (int c = 0; c < kCols; ++c)
            out << (c ? "\t" : "") << *cells[c];
        out << (RatingData::coloured(i) ? "\t1\n" : "\t0\n");
    }
}

// ru_maxrss is the peak of the whole process so far, so it includes the pools of RatingData built
// before the timer.
double peakMiB()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;   // KiB on Linux
}

}   // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3) {
        std::fprintf(stderr, "usage: bench_export ours|raw|shared|tsv OUT [ROWS]\n");
        return 2;
    }
    const QString mode = args[1];
    // ROWS defaults to 100000; a non-numeric value converts to 0 rows.
    const int rows = args.size() > 3 ? args[3].toInt() : 100000;
    try {
        // Built before the timer starts, so building the pools is left out of the seconds but not
        // out of the peak memory.
        const RatingData data(rows);
        // The TSV dump is not timed and prints nothing.
        if (mode == u"tsv") {
            writeTsv(data, args[2]);
            return 0;
        }
        QElapsedTimer timer;
        timer.start();
        // "raw" runs libxlsxwriter in constant-memory mode, and "shared" runs it with the shared
        // string table.
        if (mode == u"ours")
            writeOurs(data, args[2]);
        else if (mode == u"raw" || mode == u"shared")
            writeRaw(data, args[2], mode == u"raw");
        else
            throw WorkbookError(QStringLiteral("unknown mode ") + mode);
        std::printf("seconds=%.3f peak_mib=%.1f\n", timer.nsecsElapsed() / 1e9, peakMiB());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_export: %s\n", e.what());
        return 1;
    }
    return 0;
}
