#pragma once
// The statements the choice windows assemble: a pupil's olympiad choices and
// regional events of the current school year.  Only integers (the pupil, the
// class, olympiad and event ids) are written into them; a class of 0 (never
// recorded) is written as NULL.
#include <QList>
#include <QString>

namespace ChoiceSql {

// The current school year, as every statement names it.
QString currentPeriod();

// Locks the pupil's account row until the transaction ends: two saves of
// one pupil's choices then run one after the other, the second reading what
// the first stored.
QString lockPupil(int u);
// Olympiad choices of pupil u that are not among keep (keep must not be empty).
QString deleteEduNotIn(int u, const QList<int>& keep);
// Mentor rows of pupil u for olympiads not among keep.
QString deleteMentorsNotIn(int u, const QList<int>& keep);
// Every olympiad choice of pupil u this year taken part in class k.
QString setClassPart(int u, int k);
// New choices of olympiads edu, taken part in class k.
QString insertEdu(int u, const QList<int>& edu, int k);
// One empty mentor row per olympiad, naming the first mentor type there is.
QString insertMentors(int u, const QList<int>& edu);
// The pupil's olympiads that have a mentor row this year.
QString mentorOlympiads(int u);

// The pupil's regional events of the current year, all of them.
QString deleteEvents(int u);
// The chosen events, in class k, under the current year.
QString insertEvents(int u, const QList<int>& events, int k);

}   // namespace ChoiceSql
