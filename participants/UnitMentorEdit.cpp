/*
 * Edits one mentor row in a modal dialog. The type combo reads its list from the dataset the
 * constructor creates, once openTypes has been called. The name, workplace and position fields are
 * checked for Latin letters while typing and again on OK. The workplace can be typed or picked
 * from the full names of the area's schools. On OK the checks run first and then the caller's
 * save; the dialog closes only when both succeed.
 */
#include "participants/UnitMentorEdit.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QToolButton>
#include <memory>

#include "data/AUnitDataMC.h"
#include "data/Dataset.h"
#include "forms/Guard.h"
#include "participants/UnitSchoolMO.h"
#include "ui/Controls.h"
#include "ui/DbLookupCombo.h"
#include "ui/Dialogs.h"

// True when the text holds a Latin letter.
static bool checkCyr(const QString& text)
{
    // Built once and shared by every call; a single Latin letter anywhere is enough, so "Ivanov"
    // and "Иваноv" are both true, while "Иванов" is false.
    static const QRegularExpression latin(QStringLiteral("[A-Za-z]"));
    return text.contains(latin);
}

// m_types is parented to the dialog and dies with it; it stays closed until openTypes runs.
TFormMentorEdit::TFormMentorEdit(QWidget* parent)
    : QDialog(parent), m_types(Dataset::fromCatalog(QStringLiteral("mentorType"), this))
{
    setObjectName(QStringLiteral("FormMentorEdit"));
    setWindowTitle(QStringLiteral("Изменение сведений о наставнике"));

    Label2 = Controls::makeLabel(this, QStringLiteral("Label2"), QString());
    Label2->setWordWrap(true);
    Label2->setStyleSheet(QStringLiteral("font-weight: bold;"));

    DBLookupComboBox1 = new DbLookupCombo(this);
    DBLookupComboBox1->setObjectName(QStringLiteral("DBLookupComboBox1"));
    // The combo keys on the "id" column and shows "namementor", so setKeyValue and keyValue deal
    // in mentor type ids.
    DBLookupComboBox1->setSource(m_types, QStringLiteral("id"), QStringLiteral("namementor"));

    const QString cyrHint =
        QStringLiteral("Используйте кириллицу. Латиница и цифры не допустимы. Разрешено использование дефиса");
    // Names are capped at 32 characters, the workplace and e-mail at 128, the position at 64 and
    // the phone at 32.
    Editsurname =
        Controls::makeEdit(this, QStringLiteral("Editsurname"), 32, QStringLiteral("Фамилия наставника. ") + cyrHint);
    Editname = Controls::makeEdit(this, QStringLiteral("Editname"), 32, QStringLiteral("Имя наставника. ") + cyrHint);
    Editpatronymic = Controls::makeEdit(
        this, QStringLiteral("Editpatronymic"), 32, QStringLiteral("Отчество наставника. ") + cyrHint);
    EditplaceOfwork = Controls::makeEdit(this, QStringLiteral("EditplaceOfwork"), 128, QString());
    SpeedButton1 = new QToolButton(this);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setText(QStringLiteral("..."));
    SpeedButton1->setToolTip(QStringLiteral("Выбрать место работы из списка ОО (школ) муниципального образования"));
    SpeedButton1->setAccessibleName(SpeedButton1->toolTip());
    EditpostWork = Controls::makeEdit(this, QStringLiteral("EditpostWork"), 64, QString());
    EditPhone = Controls::makeEdit(this, QStringLiteral("EditPhone"), 32, QString());
    EditEmail = Controls::makeEdit(this, QStringLiteral("EditEmail"), 128, QString());

    QHBoxLayout* buttons = Controls::addOkCancel(this, BitBtn1,
        {QStringLiteral("BitBtn1"), QStringLiteral("Сохранить"), QStringLiteral("Сохранить сведения о наставнике")},
        BitBtn2, {QStringLiteral("BitBtn2"), QStringLiteral("Отмена"), QStringLiteral("Закрыть окно без сохранения")});

    auto* work = new QHBoxLayout;
    work->addWidget(EditplaceOfwork, 1);
    work->addWidget(SpeedButton1);
    auto* form = new QFormLayout;
    Controls::addFormRow(form, QString(), QStringLiteral("Тип наставника: *"), DBLookupComboBox1);
    Controls::addFormRow(form, QString(), QStringLiteral("Фамилия:"), Editsurname);
    Controls::addFormRow(form, QString(), QStringLiteral("Имя:"), Editname);
    Controls::addFormRow(form, QString(), QStringLiteral("Отчество:"), Editpatronymic);
    QLabel* workLabel = new QLabel(QStringLiteral("Место работы:"), this);
    workLabel->setBuddy(EditplaceOfwork);
    form->addRow(workLabel, work);
    Controls::addFormRow(form, QString(), QStringLiteral("Должность:"), EditpostWork);
    Controls::addFormRow(form, QString(), QStringLiteral("Телефон:"), EditPhone);
    Controls::addFormRow(form, QString(), QStringLiteral("E_Mail:"), EditEmail);
    // The bold caption comes first, then the form, then the Save and Cancel row.
    Controls::column(this, {Label2, form, buttons});
    resize(700, 380);

    // Each checked field colours itself.  The contacts are never checked
    // themselves (an e-mail is Latin by nature, a phone may hold anything);
    // a change of either re-checks the position, as designed.
    for (QLineEdit* e : {Editsurname, Editname, Editpatronymic, EditplaceOfwork, EditpostWork})
        connect(e, &QLineEdit::textChanged, this, [this, e] { CheckSymbol(e); });
    for (QLineEdit* e : {EditPhone, EditEmail})
        connect(e, &QLineEdit::textChanged, this, [this] { CheckSymbol(EditpostWork); });
    // Guard::slot wraps the pick, so a failed school query is reported through Guard.
    connect(SpeedButton1, &QToolButton::clicked, this, Guard::slot(this, [this] { SpeedButton1Click(); }));
}

TFormMentorEdit::~TFormMentorEdit() = default;

void TFormMentorEdit::openTypes()
{
    // Closing before opening makes a second call re-read the types instead of keeping an open,
    // stale set; the reload then lets the combo see the new rows.
    m_types->close();
    m_types->open();
    DBLookupComboBox1->reload();
}

void TFormMentorEdit::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // The base handler runs first, so the focus lands on the surname each time the dialog is
    // shown.
    Editsurname->setFocus();
}

void TFormMentorEdit::CheckSymbol(QLineEdit* field)
{
    // The text is not trimmed here, unlike in checkParams; spaces cannot turn it red either way.
    const QString text = field->text();
    const bool bad = checkCyr(text);
    field->setStyleSheet(bad ? QStringLiteral("QLineEdit { background: red; color: white; }")
                             : QStringLiteral("QLineEdit { background: white; color: black; }"));
    field->setProperty("latin", bad);
    // Save follows only the field just checked: a clean edit re-enables it even while another
    // field is still red, and an emptied field disables it. For example, clearing the patronymic
    // disables Save until some checked field gets a clean, non-empty text.
    BitBtn1->setEnabled(!bad && !text.isEmpty());
}

// Unlike CheckSymbol, empty fields pass; only Latin letters fail, and the phone and e-mail are not
// in the list.
bool TFormMentorEdit::checkParams()
{
    const struct {
        QLineEdit* field;
        const char* message;
    } checks[] = {
        {Editsurname, "В фамилии используются недопустимые символы"},
        {Editname, "В имени используются недопустимые символы"},
        {Editpatronymic, "В отчестве используются недопустимые символы"},
        {EditplaceOfwork, "В поле места работы используются недопустимые символы"},
        {EditpostWork, "В поле должности используются недопустимые символы"},
    };
    for (const auto& c : checks) {
        // The fields are tried in table order, so with Latin letters in both surname and position
        // only the surname message is shown.
        if (checkCyr(c.field->text().trimmed())) {
            Dialogs::error(QString::fromUtf8(c.message), this);
            c.field->setFocus();
            return false;
        }
    }
    return true;
}

void TFormMentorEdit::SpeedButton1Click()
{
    // Owned here and deleted on return; only the names leave this method.
    std::unique_ptr<Dataset> q(Dataset::fromCatalog(QStringLiteral("schoolMO")));
    q->setParam(QStringLiteral("areaID"), DataMC->areaID);
    q->open();
    QStringList names;
    for (int r = 0; r < q->recordCount(); ++r)
        names << q->value(r, QStringLiteral("fullname")).toString();
    // An empty result, as from a cancelled pick, leaves the typed workplace as it was.
    const QString chosen = TFormSchoolMO::pick(names, this, 1500);
    if (!chosen.isEmpty())
        EditplaceOfwork->setText(chosen);
}

void TFormMentorEdit::accept()
{
    if (!checkParams())
        return;
    // With no save set, OK closes the dialog straight after the checks.
    if (save) {
        try {
            save();
        } catch (const std::exception& e) {
            // What was typed stays in the dialog, to be saved again or cancelled.
            Dialogs::showException(e, this);
            return;
        }
    }
    // Reached only when the checks passed and save, if set, did not throw.
    QDialog::accept();
}
