/*
 * Extends the shared registration form with a level picker fed from GETlevelExpert and a scrolling
 * column of subject check boxes filled from viewSubjects. Each box's object name carries its
 * subject id, which checkedSubjects reads back at registration. checkParam requires at least one
 * subject before the base field checks run. registerUser then passes the level as the role id,
 * together with the subject ids.
 */
#include "staff/UnitRegistrExpert.h"

#include <QCheckBox>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>
#include <memory>

#include "data/AUnitDataMC.h"
#include "data/Dataset.h"
#include "forms/Guard.h"
#include "ui/Controls.h"
#include "ui/DbLookupCombo.h"
#include "ui/Dialogs.h"
#include "ui/WrapCheckBox.h"

TFormRegistrExpert::TFormRegistrExpert(QWidget* parent)
    : RegistrStaffWindow({QStringLiteral("FormRegistrExpert"), QStringLiteral("Регистрация экспертов"),
                             QStringLiteral("Выбор образовательной организации, где работает эксперт"),
                             QStringLiteral("эксперта"), QStringLiteral("Внести в БД сведения об эксперте")},
        parent),
      m_levels(Dataset::fromCatalog(QStringLiteral("GETlevelExpert"), this))
{
    DBLookupComboBox1 = new DbLookupCombo(this);
    DBLookupComboBox1->setObjectName(QStringLiteral("DBLookupComboBox1"));
    DBLookupComboBox1->setToolTip(QStringLiteral("Выбор какого этапа является регистрируемый эксперт"));
    DBLookupComboBox1->setSource(m_levels, QStringLiteral("id"), QStringLiteral("name"));
    top()->addWidget(Controls::makeLabel(this, QString(), QStringLiteral("Уровень эксперта:"), DBLookupComboBox1));
    top()->addWidget(DBLookupComboBox1);

    ScrollBox1 = new QScrollArea(this);
    ScrollBox1->setObjectName(QStringLiteral("ScrollBox1"));
    ScrollBox1->setWidgetResizable(true);
    ScrollBox1->setMinimumHeight(160);
    m_subjects = new QWidget;
    new QVBoxLayout(m_subjects);
    ScrollBox1->setWidget(m_subjects);
    // layout() is the QVBoxLayout the base constructor installed, and its last item is the button
    // row. Inserting at count()-1 twice puts the label and then the box just above the buttons.
    // For example, with five items the label lands at 4 and the box at 5.
    auto* v = static_cast<QVBoxLayout*>(layout());
    // The subjects stand between the fields and the buttons.
    v->insertWidget(
        v->count() - 1, Controls::makeLabel(this, QString(), QStringLiteral("Предметные области:"), ScrollBox1));
    // Stretch factor 1 gives the subject box the height the window gains when resized.
    v->insertWidget(v->count() - 1, ScrollBox1, 1);

    Guard::run(this, [this] {
        m_levels->open();
        if (DBLookupComboBox1->count() > 0)
            DBLookupComboBox1->setCurrentIndex(0);
        fillSubject();
    });
}

void TFormRegistrExpert::showEvent(QShowEvent* e)
{
    RegistrStaffWindow::showEvent(e);
    // Each time the window is shown, the level picker takes the focus first.
    DBLookupComboBox1->setFocus();
}

void TFormRegistrExpert::removeComponent()
{
    for (QCheckBox* c : m_subjects->findChildren<QCheckBox*>())
        delete c;
}

void TFormRegistrExpert::fillSubject()
{
    removeComponent();
    std::unique_ptr<Dataset> subjects(Dataset::fromCatalog(QStringLiteral("viewSubjects")));
    subjects->open();
    for (int r = 0; r < subjects->recordCount(); ++r) {
        const QString name = subjects->value(r, QStringLiteral("name")).toString();
        // Long names wrap inside the scroll box instead of running off sideways.
        auto* c = new WrapCheckBox(name, m_subjects);
        // The id is stored in the object name as check_<id>, e.g. check_42, and checkedSubjects
        // parses it back.
        c->setObjectName(QStringLiteral("check_") + subjects->value(r, QStringLiteral("id")).toString());
        c->setToolTip(QStringLiteral("Выбрать предметную обрасть ") + name);
        c->setCursor(Qt::PointingHandCursor);
        m_subjects->layout()->addWidget(c);
    }
    static_cast<QVBoxLayout*>(m_subjects->layout())->addStretch();
    subjects->close();
}

QList<int> TFormRegistrExpert::checkedSubjects() const
{
    QList<int> ids;
    for (QCheckBox* c : m_subjects->findChildren<QCheckBox*>())
        if (c->isChecked())
            ids << c->objectName().section(QLatin1Char('_'), 1).toInt();
    return ids;
}

bool TFormRegistrExpert::checkSubject() const
{
    return !checkedSubjects().isEmpty();
}

bool TFormRegistrExpert::checkParam()
{
    if (!checkSubject()) {
        Dialogs::error(QStringLiteral("Не определена предметная область"), this);
        return false;
    }
    return RegistrStaffWindow::checkParam();
}

void TFormRegistrExpert::registerUser()
{
    const int level = DBLookupComboBox1->keyValue().toInt();
    // Any level other than 10 or 11 registers nothing. That includes an empty choice, whose
    // invalid key converts to 0.
    if (level != 10 && level != 11)
        return;
    INScoord(level, DataMC->areaID, DBLookupComboBox3->keyValue().toInt(), checkedSubjects());
}

QStringList TFormRegistrExpert::recordLines() const
{
    // The record uses the level's shown name as the role text.
    return Registration::staffRecordLines(person(), DBLookupComboBox1->currentText(), QDate::currentDate());
}
