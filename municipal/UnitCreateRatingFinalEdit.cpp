/*
 * Builds the modal dialog for correcting one rating entry: a label for the pupil's present status,
 * a bold label for the full name, a score edit and a lookup of statuses. The lookup's rows come
 * from the GETstatus catalog, which the constructor opens and the destructor closes. When the
 * dialog is shown, the score text is focused and selected. statusID reads the chosen key straight
 * from the lookup.
 */
#include "municipal/UnitCreateRatingFinalEdit.h"

#include <QLabel>
#include <QLineEdit>

#include "data/Dataset.h"
#include "ui/Controls.h"
#include "ui/DbLookupCombo.h"

TFormCreateRatingFinalEdit::TFormCreateRatingFinalEdit(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FormCreateRatingFinalEdit"));
    setWindowTitle(QStringLiteral("Редактирование (изменение) результата и статуса"));
    setModal(true);

    LabelEdu = Controls::makeLabel(this, QStringLiteral("LabelEdu"), QString());
    LabelFIO = Controls::makeLabel(this, QStringLiteral("LabelFIO"), QString());
    QFont bold = LabelFIO->font();
    bold.setBold(true);
    LabelFIO->setFont(bold);

    EditResult = Controls::makeEdit(
        this, QStringLiteral("EditResult"), Controls::kAnyLength, QStringLiteral("Ввод значения результата"));

    // The dataset is parented to the dialog and bound as the combo's source before it is opened,
    // so the lookup fills from it once the rows arrive.
    m_status = Dataset::fromCatalog(QStringLiteral("GETstatus"), this);
    DBLookupComboBox1 = new DbLookupCombo(this);
    DBLookupComboBox1->setObjectName(QStringLiteral("DBLookupComboBox1"));
    DBLookupComboBox1->setToolTip(QStringLiteral("Назначение нового статуса участнику"));
    DBLookupComboBox1->setSource(m_status, QStringLiteral("id"), QStringLiteral("nameStatus"));
    m_status->open();

    QHBoxLayout* buttons = Controls::addOkCancel(this, BitBtn1,
        {QStringLiteral("BitBtn1"), QStringLiteral("Применить"), QStringLiteral("Записать в БД изменения")}, BitBtn2,
        {QStringLiteral("BitBtn2"), QStringLiteral("Отмена"), QString()});

    Controls::column(this,
        {LabelEdu, LabelFIO,
            Controls::formLayout({
                {QString(), QStringLiteral("Результат:"), EditResult},
                {QString(), QStringLiteral("Статус участника:"), DBLookupComboBox1},
            }),
            buttons});
    resize(520, 180);
}

TFormCreateRatingFinalEdit::~TFormCreateRatingFinalEdit()
{
    // Closes the catalog opened in the constructor.
    m_status->close();
}

QVariant TFormCreateRatingFinalEdit::statusID() const
{
    return DBLookupComboBox1->keyValue();
}

void TFormCreateRatingFinalEdit::showEvent(QShowEvent* e)
{
    // The base handler runs first, then focus moves to the score. Selecting the whole score means
    // a typed value replaces the shown one rather than being appended to it.
    QDialog::showEvent(e);
    EditResult->setFocus();
    EditResult->selectAll();
}
