#pragma once
// The rating workbook: the title block, the participant and mentor header
// groups, one row per listed pupil (in the list's order) with the pupil's
// first mentor of the olympiad, and its formatting.  Stated as a sheet
// description, so it is written by the same sheet writer and export flow as
// every list.
#include <QHash>
#include <QStringList>
#include <memory>

#include "export/ExportSheet.h"
#include "municipal/RatingQueries.h"

namespace RatingSheet {

// The first mentor of each listed pupil: userID -> type, surname, name,
// patronymic, place of work, post.
using FirstMentors = QHash<int, QStringList>;

// Read with one statement for the whole list (not one per row).
FirstMentors readFirstMentors(const RatingQueries::Filter& listed);

SheetDescription describe(
    const QString& olympiadName, const QString& areaName, std::shared_ptr<const FirstMentors> mentors);

}   // namespace RatingSheet
