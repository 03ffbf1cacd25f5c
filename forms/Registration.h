#pragma once
// What every registration of a new account shares, whoever registers whom:
// experts and school coordinators (staff/) and pupils registered by the
// coordinator (participants/).  The checks of the typed fields and their
// texts, the login check, the account with its dependent rows written as one
// transaction, and the record file that hands the login and password to the
// new user.  The windows keep only their own controls.
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <utility>

class Dataset;
class DbLookupCombo;
class QGridLayout;
class QLabel;
class QLineEdit;
class QWidget;

namespace Registration {

// What the coordinator typed, untouched.
struct Person {
    QString surname, name, patronymic;
    QString phone;
    QString login;
    QString password;
};

// Message texts the windows share.
QString loginTakenText();   // "Такой логин уже существует в БД!..."
QString failedText();   // "Ошибка регистрации."
// Said when the account exists but its record file could not be written.
QString recordNotWrittenText(const QString& who, const QString& surname);

// The required fields, in the order they are checked.
enum class Field { Surname, Name, Patronymic, Login, Password };
struct Missing {
    Field field;
    QString message;
};
// The first required field that is empty after trimming, with its message.
std::optional<Missing> firstMissing(const Person& p);

// Whether an account of that login (trimmed) exists, in any area and role.
bool loginExists(const QString& login, const QString& connection = QString());

struct Account {
    int roleID = 0;   // 4 pupil (with class), 7 school coordinator, 10 or 11 expert
    Person person;
    int areaID = 0;
    int schoolID = 0;   // 0 when the area has no active school
    QList<int> subjects;   // an expert's subject areas
    int classStudy = 0;   // a pupil's class, 1 to 11
    QDate today = QDate::currentDate();
};

// A pupil's birth date until the real one is entered: class + 6 years back.
QDate placeholderBirthday(const QDate& today, int classStudy);

// Writes the account and its dependent rows (place of work, subjects; or the
// pupil's additional row) as one transaction and returns the new account's
// id, as the insert made it.  Returns 0 when the login is taken by then: two
// registrations of one login never both pass, the second waits for the first
// and finds its account (on a cluster of servers: is refused at commit, runs
// again and finds it).  A failure throws and leaves nothing written.
// afterAccountInsert runs between the account and its dependent rows.
int insertAccount(const Account& a, const QString& connection = QString(),
    const std::function<void(int id)>& afterAccountInsert = {});

// ---- the record file

// Lines of the record file of an expert or school coordinator.
QStringList staffRecordLines(const Person& p, const QString& roleName, const QDate& date);
// Lines of the record file of a pupil.
QStringList participantRecordLines(const Person& p, int classStudy, const QString& schoolName, const QDate& date);

// The record file's name: surname, name and patronymic as typed, made safe
// as one file name; a number above 0 adds " (number)" for a namesake's file.
QString recordFileName(const Person& p, int number = 0);
// Writes the lines (windows-1251, CR LF, readable by the owner only) into the
// folder "Экстренная регистрация" of the output base (made, or closed, to its
// owner alone).  A file of the same name (a namesake's) is never replaced: the
// next free name of recordFileName's numbers is taken.  Returns the path
// written, empty when the folder or the file could not be written.
QString writeRecordFile(const Person& p, const QStringList& lines);

// ---- the window side

// Checks the fields in order; the first empty one is reported in an error box
// and focused.  False when one was empty.
bool checkRequired(
    QWidget* owner, QLineEdit* surname, QLineEdit* name, QLineEdit* patronymic, QLineEdit* login, QLineEdit* password);

// The button's whole work after the form's own checks: a taken login is
// refused (the login field focused), the account is written, the record file
// is written, and the coordinator is told the outcome.  recordLines builds the
// file's lines.  Returns the new id, 0 when nothing was registered.
int registerAndReport(QWidget* owner, QLineEdit* loginEdit, const Account& a,
    const std::function<QStringList()>& recordLines, const QString& successText, const QString& who);

// The active schools of the signed-in area into the combo, the first chosen.
void readSchools(Dataset* schools, DbLookupCombo* combo);
// The red mark beside a required field.
QLabel* requiredMark(QWidget* parent);
// The rows "label: field [extra] *" of the person's fields; a label is the
// buddy of an editable field.
class FieldGrid {
public:
    explicit FieldGrid(QWidget* owner);
    void add(const QString& caption, QWidget* field, bool required, QWidget* extra = nullptr);
    QGridLayout* layout() const { return m_grid; }

private:
    QWidget* m_owner;
    QGridLayout* m_grid;
    int m_row = 0;
};

}   // namespace Registration
