#include "account/UnitMethod.h"

#include <QHBoxLayout>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QVBoxLayout>

#include "data/AUnitDataMC.h"
#include "data/Dataset.h"
#include "ui/DbGrid.h"
#include "ui/Desktop.h"

TFormMethod* FormMethod = nullptr;

TFormMethod::TFormMethod(QWidget* parent) : QWidget(parent)
{
    FormMethod = this;
    setObjectName(QStringLiteral("FormMethod"));
    setWindowTitle(QStringLiteral("Просмотр и скачивание контрольно-измерительных материалов"));

    GETmethod = Dataset::fromCatalog(QStringLiteral("GETmethod"), this);

    DBGrid1 = new DbGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setAccessibleName(QStringLiteral("Методические материалы"));
    DBGrid1->setDataset(GETmethod);
    DBGrid1->setColumns({
        {QStringLiteral("name"), QStringLiteral("Уч. год"), 90, Qt::AlignCenter},
        {QStringLiteral("nameEdu"), QStringLiteral("Олимпиада"), 220},
        {QStringLiteral("comment"), QStringLiteral("Коментарий"), 320},
        {QStringLiteral("bodyFile"), QStringLiteral("Файл"), 220},
    });
    DBGrid1->setRowSelect(true);
    connect(DBGrid1, &DbGrid::cellDoubleClicked, this, [this](int row, const QString&) {
        GETmethod->setCurrent(row);
        DBGrid1DblClick();
    });

    BitBtn4 = new QPushButton(QStringLiteral("Просмотр"), this);
    BitBtn4->setObjectName(QStringLiteral("BitBtn4"));
    BitBtn4->setToolTip(QStringLiteral("Загрузить на локальный компьютер выбранный документ"));
    connect(BitBtn4, &QPushButton::clicked, this, &TFormMethod::BitBtn4Click);

    BitBtn1 = new QPushButton(QStringLiteral("&Закрыть"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setToolTip(QStringLiteral("Завершить режим просмотра и загрузки методических материалов"));
    connect(BitBtn1, &QPushButton::clicked, this, [this] {
        // Inside the main window the frame is what closes (and frees) the window.
        if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
            sub->close();
        else
            close();
    });

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(BitBtn4);
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(DBGrid1);
    lay->addLayout(buttons);
    resize(900, 420);

    GETmethod->open();
    BitBtn4->setEnabled(GETmethod->recordCount() > 0);
}

TFormMethod::~TFormMethod()
{
    GETmethod->close();
    if (FormMethod == this)
        FormMethod = nullptr;
}

QString TFormMethod::documentAddress() const
{
    // The folder is joined with "/": a backslash would reach the server
    // percent-encoded and name no file there.
    return DataMC->hostGlobal + QStringLiteral("MethodologyMaterials/") + GETmethod->text(QStringLiteral("bodyFile"));
}

void TFormMethod::BitBtn4Click()
{
    if (GETmethod->recordCount() == 0 || GETmethod->eof())
        return;
    Desktop::open(documentAddress());
}

void TFormMethod::DBGrid1DblClick()
{
    BitBtn4Click();
}
