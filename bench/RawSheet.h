#pragma once
// The writer's own limit, for the export benchmarks: the data cells of a
// sheet, ready as UTF-8, given to libxlsxwriter alone, with the options of a
// run (constant memory, that is inline strings, or a sharing string table),
// timed apart from everything the program does before.  Column A holds the
// running number; a cell can be marked (its own format: a fill, a red bold
// word), every other cell takes the data rows' format (wrap, top, borders).
#include <QByteArray>
#include <QFile>
#include <QHash>
#include <QString>
#include <QStringList>

#include <xlsxwriter.h>

#include <cstdint>
#include <ctime>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/BenchSession.h"

class RawSheet {
public:
    explicit RawSheet(int columns) : m_columns(columns) { m_text.push_back('\0'); }

    // The next data row: the texts of columns B on (empty: a blank cell), and
    // the columns (1-based) whose cells are marked.
    void addRow(const QStringList& texts, const std::vector<int>& marked = {})
    {
        std::vector<uint32_t> row(size_t(m_columns), 0);
        for (int c = 0; c < texts.size() && c + 1 < m_columns; ++c)
            row[size_t(c) + 1] = store(texts.at(c));
        for (int c : marked)
            row[size_t(c) - 1] |= kMarked;
        m_rows.push_back(std::move(row));
    }
    int rows() const { return int(m_rows.size()); }

    struct Result {
        double writeMs = 0, closeMs = 0, cpuMs = 0;
        long growthKiB = 0;   // peak resident set above the one before writing
    };

    // Writes the rows from sheet row 2 on under a header row; constantMemory
    // as libxlsxwriter's option of that name.
    Result write(const QString& path, bool constantMemory) const
    {
        BenchSession::resetPeak();
        const long before = BenchSession::statusKiB("VmRSS:");
        const double cpu0 = cpuMs();
        QElapsedTimer t;
        t.start();
        const QByteArray file = QFile::encodeName(path);
        lxw_workbook_options options {};
        options.constant_memory = constantMemory ? LXW_TRUE : LXW_FALSE;
        lxw_workbook* book = workbook_new_opt(file.constData(), &options);
        if (!book)
            throw std::runtime_error("libxlsxwriter made no workbook");
        lxw_worksheet* sheet = workbook_add_worksheet(book, "Лист1");
        lxw_format* head = workbook_add_format(book);
        format_set_bold(head);
        format_set_text_wrap(head);
        format_set_align(head, LXW_ALIGN_CENTER);
        format_set_align(head, LXW_ALIGN_VERTICAL_CENTER);
        format_set_border(head, LXW_BORDER_THIN);
        lxw_format* data = workbook_add_format(book);
        format_set_text_wrap(data);
        format_set_align(data, LXW_ALIGN_VERTICAL_TOP);
        format_set_border(data, LXW_BORDER_THIN);
        lxw_format* marked = workbook_add_format(book);
        format_set_text_wrap(marked);
        format_set_align(marked, LXW_ALIGN_VERTICAL_TOP);
        format_set_border(marked, LXW_BORDER_THIN);
        format_set_pattern(marked, LXW_PATTERN_SOLID);
        format_set_bg_color(marked, 0xF9FFB8);
        for (int c = 0; c < m_columns; ++c) {
            worksheet_set_column(sheet, lxw_col_t(c), lxw_col_t(c), 15, nullptr);
            worksheet_write_string(sheet, 0, lxw_col_t(c), "Заголовок", head);
        }
        for (size_t r = 0; r < m_rows.size(); ++r) {
            const std::vector<uint32_t>& row = m_rows[r];
            const lxw_row_t sheetRow = lxw_row_t(r + 1);
            worksheet_write_number(sheet, sheetRow, 0, double(r + 1), row[0] & kMarked ? marked : data);
            for (size_t c = 1; c < row.size(); ++c) {
                lxw_format* f = row[c] & kMarked ? marked : data;
                const uint32_t at = row[c] & ~kMarked;
                if (at == 0)
                    worksheet_write_blank(sheet, sheetRow, lxw_col_t(c), f);
                else
                    worksheet_write_string(sheet, sheetRow, lxw_col_t(c), m_text.data() + at, f);
            }
        }
        Result res;
        res.writeMs = BenchSession::msSince(t);
        t.restart();
        if (workbook_close(book) != LXW_NO_ERROR)
            throw std::runtime_error("libxlsxwriter could not write the workbook");
        res.closeMs = BenchSession::msSince(t);
        res.cpuMs = cpuMs() - cpu0;
        res.growthKiB = BenchSession::statusKiB("VmHWM:") - before;
        return res;
    }

private:
    static constexpr uint32_t kMarked = 0x80000000u;

    // Equal texts are kept once, so that the cells of a large sheet fit.
    uint32_t store(const QString& text)
    {
        if (text.isEmpty())
            return 0;
        const QByteArray utf8 = text.toUtf8();
        auto it = m_known.constFind(utf8);
        if (it != m_known.constEnd())
            return it.value();
        const uint32_t at = uint32_t(m_text.size());
        if (at + size_t(utf8.size()) + 1 >= kMarked)
            throw std::runtime_error("too many texts for the reference");
        m_text.append(utf8.constData(), size_t(utf8.size()));
        m_text.push_back('\0');
        m_known.insert(utf8, at);
        return at;
    }

    static double cpuMs()
    {
        timespec ts {};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
        return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
    }

    int m_columns;
    std::string m_text;
    QHash<QByteArray, uint32_t> m_known;
    std::vector<std::vector<uint32_t>> m_rows;
};
