#pragma once
// A table with a row of every kind of column the program reads, a row of
// NULLs and a row of edge values (zero dates, the widest TIME, the largest
// unsigned BIGINT), and a read of it with window sums and a constant.  Reads
// of it by different code must give the same values, type for type.
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <QVariant>
#include <gtest/gtest.h>

namespace ColumnKinds {

inline const char* const kTable =
    "CREATE TABLE `kinds` (`id` INT PRIMARY KEY, `t` TINYINT, `tu` TINYINT UNSIGNED, `s` SMALLINT, "
    "`su` SMALLINT UNSIGNED, `m` MEDIUMINT, `i` INT, `iu` INT UNSIGNED, `b` BIGINT, `bu` BIGINT UNSIGNED, "
    "`d` DECIMAL(6,2), `fl` FLOAT, `f` DOUBLE, `dt` DATE, `tm` TIME, `ts` DATETIME, `stamp` TIMESTAMP NULL, "
    "`y` YEAR, `ch` CHAR(3), `v` VARCHAR(40), `x` TEXT, `bl` BLOB, `vb` VARBINARY(8), `e` ENUM('да','нет'), "
    "`bit` BIT(12));\n"
    "INSERT INTO `kinds` VALUES (1, -5, 250, -300, 65000, -8000000, -70000, 4000000000, -9000000000, "
    "18000000000000000000, 12.50, 0.1, 0.25, '2026-09-01', '08:30:00', '2026-12-13 10:20:30', "
    "'2026-12-13 10:20:31', 2026, 'абв', 'Школа №5', 'текст', X'00FF10', X'0001', 'нет', b'101000000011'), "
    "(2, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, "
    "NULL, NULL, NULL, NULL, NULL, NULL, NULL), "
    "(3, 0, 0, 0, 0, 0, 0, 0, 0, 0, -0.01, -1.5e30, -1e300, '0000-00-00', '838:59:59', '0000-00-00 00:00:00', "
    "NULL, 0, '', '', '', '', '', 'да', 0)";

// With one parameter, the lowest id, as :from.
inline const char* const kRead = "SELECT k.*, COUNT(*) OVER () AS `n`, SUM(`d`) OVER () AS `sum`, "
                                 "'постоянная' AS `c` FROM `kinds` k WHERE `id`>=:from ORDER BY `id`";

// The values of two reads, cell by cell: the same columns, types, nulls and values.
inline void expectSameRows(QSqlQuery& ours, QSqlQuery& theirs)
{
    const QSqlRecord a = ours.record(), b = theirs.record();
    ASSERT_EQ(a.count(), b.count());
    for (int c = 0; c < a.count(); ++c) {
        EXPECT_EQ(a.fieldName(c), b.fieldName(c));
        EXPECT_EQ(a.field(c).metaType(), b.field(c).metaType()) << b.fieldName(c).toStdString();
    }
    int rows = 0;
    while (theirs.next()) {
        ASSERT_TRUE(ours.next()) << "row " << rows << " is missing";
        for (int c = 0; c < b.count(); ++c) {
            SCOPED_TRACE(QString("row %1 column %2").arg(rows).arg(b.fieldName(c)).toStdString());
            const QVariant x = ours.value(c), y = theirs.value(c);
            EXPECT_EQ(x.typeId(), y.typeId()) << x.typeName() << " / " << y.typeName();
            EXPECT_EQ(x.isNull(), y.isNull());
            EXPECT_EQ(ours.isNull(c), theirs.isNull(c));
            EXPECT_EQ(x, y) << x.toString().toStdString() << " / " << y.toString().toStdString();
        }
        ++rows;
    }
    EXPECT_FALSE(ours.next()) << "more rows than the driver of Qt gives";
    EXPECT_EQ(rows, 3);
}

}   // namespace ColumnKinds
