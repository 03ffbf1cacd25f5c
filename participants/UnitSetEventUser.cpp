/*
 * Shows one wrapping check box per event from the viewSubjectsReg query beside the pupil search
 * grid. It ticks the events stored for the current pupil each time pupilChanged fires, and on save
 * replaces that pupil's stored events with the ticked ones. Each box carries its event id in its
 * object name as check_<id>, and that name is the only link between a box, the stored rows and the
 * ids sent to the database. The save button is disabled whenever there is no event, both after
 * loading and when the search rows change.
 */
#include "participants/UnitSetEventUser.h"

#include <QCheckBox>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <memory>

#include "data/Dataset.h"
#include "data/Transaction.h"
#include "forms/ListBuilders.h"
#include "participants/SetEduUserQueries.h"
#include "ui/Dialogs.h"
#include "ui/WrapCheckBox.h"

static ListSpec setEventSpec()
{
    ListSpec s = listSpec(QStringLiteral("FormSetEventUser"),
        QStringLiteral("Заявки школьников на участие в региональных мероприятиях"),
        QStringLiteral("searchUser4SetEduu"));
    // The columns below list the calculated name fields, which exist only because pupilCalcFields
    // adds them to each dataset.
    s.calcFields = [](Dataset& ds) { PupilSearchWindow::pupilCalcFields(ds); };
    s.columns = PupilSearchWindow::pupilColumns({QStringLiteral("surnameCalc"), QStringLiteral("namePCalc"),
        QStringLiteral("patronymicCalc"), QStringLiteral("classStudy")});
    s.size = QSize(900, 650);
    return s;
}

// The key a check box carries: its name's text after the first "_".
static int boxKey(const QCheckBox* box)
{
    // section with only a start index returns everything from the second field on, so "check_15"
    // gives 15. A name without "_" gives an empty text and so 0.
    return box->objectName().section(QLatin1Char('_'), 1).toInt();
}

TFormSetEventUser::TFormSetEventUser(QWidget* parent)
    : PupilSearchWindow(setEventSpec(), QStringLiteral("Список участников"), parent)
{
    ScrollBox1 = new QScrollArea(this);
    ScrollBox1->setObjectName(QStringLiteral("ScrollBox1"));
    ScrollBox1->setWidgetResizable(true);
    // The holder gets no parent here; setWidget hands it to the scroll area, and
    // setWidgetResizable lets it follow the area's width so the boxes can wrap.
    m_boxHolder = new QWidget;
    m_boxLayout = new QVBoxLayout(m_boxHolder);
    m_boxLayout->setAlignment(Qt::AlignTop);
    ScrollBox1->setWidget(m_boxHolder);
    addSection(QStringLiteral("Региональные мероприятия"), ScrollBox1);
    BitBtn3 =
        addButton({QStringLiteral("BitBtn3"), QStringLiteral("Сохранить"), QString()}, [this] { BitBtn3Click(); });

    // The ticks are refreshed on every change of pupil, however the row was reached.
    connect(this, &PupilSearchWindow::pupilChanged, this, [this] { Guard::run(this, [this] { CheckSubjUser(); }); });
    // The boxes are built once, after BitBtn3 exists, because fillSubject may disable it.
    Guard::run(this, [this] { fillSubject(); });
}

TFormSetEventUser::~TFormSetEventUser() = default;

void TFormSetEventUser::fillSubject()
{
    // Deleting the old boxes also takes them out of the layout, so a repeated call starts from an
    // empty column.
    qDeleteAll(m_boxes);
    m_boxes.clear();
    std::unique_ptr<Dataset> q(Dataset::fromCatalog(QStringLiteral("viewSubjectsReg")));
    q->open();
    for (int r = 0; r < q->recordCount(); ++r) {
        const QString text = q->value(r, QStringLiteral("nameEdu")).toString();
        // Long names wrap inside the scroll box instead of running off sideways.
        auto* box = new WrapCheckBox(text, m_boxHolder);
        box->setObjectName(QStringLiteral("check_") + q->value(r, QStringLiteral("id")).toString());
        box->setToolTip(QStringLiteral("Выбрать мероприятие ") + text);
        box->setCursor(Qt::PointingHandCursor);
        m_boxLayout->addWidget(box);
        m_boxes << box;
    }
    if (m_boxes.isEmpty()) {
        BitBtn3->setEnabled(false);
        Dialogs::information(QStringLiteral("Отсутствуют зарегистрированные региональные мероприятия"), this);
    }
}

void TFormSetEventUser::rowsChanged(bool hasRows)
{
    // Without an event to choose there is nothing to save, whoever is found.
    BitBtn3->setEnabled(hasRows && !m_boxes.isEmpty());
}

void TFormSetEventUser::CheckSubjUser()
{
    // Everything is unticked first, so a pupil with no stored events, or no current pupil (an id
    // below 0), shows no ticks.
    for (QCheckBox* box : m_boxes)
        box->setChecked(false);
    const int pupil = currentPupil();
    if (pupil < 0)
        return;
    std::unique_ptr<Dataset> q(Dataset::fromCatalog(QStringLiteral("GETeduUserReg")));
    q->setParam(QStringLiteral("userID"), pupil);
    q->open();
    for (int r = 0; r < q->recordCount(); ++r) {
        // The name is built the same way as in fillSubject. A stored event with no matching box is
        // skipped.
        const QString name = QStringLiteral("check_") + q->value(r, QStringLiteral("educationListID")).toString();
        for (QCheckBox* box : m_boxes)
            if (box->objectName() == name)
                box->setChecked(true);
    }
}

QList<int> TFormSetEventUser::checkedEvents() const
{
    QList<int> ids;
    for (const QCheckBox* box : m_boxes)
        if (box->isChecked())
            ids << boxKey(box);
    return ids;
}

void TFormSetEventUser::BitBtn3Click()
{
    const QList<int> chosen = checkedEvents();
    // Saving with nothing ticked is refused rather than taken as removing all of the pupil's
    // events.
    if (chosen.isEmpty()) {
        Dialogs::error(QStringLiteral("Не определено мероприятие"), this);
        return;
    }
    const int u = currentPupil();
    if (u < 0)
        return;
    try {
        Transaction t;
        Dataset q;
        // A save of the same pupil running at once waits for this one.
        q.setSqlText(ChoiceSql::lockPupil(u));
        q.open();
        // The lock's result is not needed, so the dataset is closed and reused for the two
        // statements.
        q.close();
        // All stored events of the pupil are deleted and the ticked ones inserted with the pupil's
        // class. For example, ticks 3 and 7 over stored 3 and 5 leave rows for 3 and 7.
        q.setSqlText(ChoiceSql::deleteEvents(u));
        q.exec();
        q.setSqlText(ChoiceSql::insertEvents(u, chosen, currentClass()));
        q.exec();
        t.commit();
    } catch (const std::exception& e) {
        Dialogs::errorWithCause(QStringLiteral("Ошибка записи в БД"), e, this);
        // The boxes are reloaded from the database so they show what is stored, not the ticks that
        // failed to save.
        Guard::run(this, [this] { CheckSubjUser(); });
        return;
    }
    Dialogs::information(QStringLiteral("Данные обновлены"), this);
}
