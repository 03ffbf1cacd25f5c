#include "account/UnitMethod.h"

#include <QPushButton>

#include "data/AUnitDataMC.h"
#include "data/Dataset.h"
#include "forms/ListBuilders.h"
#include "net/HttpClient.h"
#include "ui/Desktop.h"
#include "ui/Dialogs.h"

static ListSpec methodSpec()
{
    ListSpec s = listSpec(QStringLiteral("FormMethod"),
        QStringLiteral("Просмотр и скачивание контрольно-измерительных материалов"), QStringLiteral("GETmethod"));
    s.columns = {
        {QStringLiteral("name"), QStringLiteral("Уч. год"), 90, Qt::AlignCenter},
        {QStringLiteral("nameEdu"), QStringLiteral("Олимпиада"), 220},
        {QStringLiteral("comment"), QStringLiteral("Коментарий"), 320},
        {QStringLiteral("bodyFile"), QStringLiteral("Файл"), 220},
    };
    s.close.hint = QStringLiteral("Завершить режим просмотра и загрузки методических материалов");
    s.doubleClick = QStringLiteral("BitBtn4");   // views the document
    s.size = QSize(900, 420);
    return s;
}

TFormMethod::TFormMethod(QWidget* parent) : ListWindow(methodSpec(), parent)
{
    DBGrid1->setAccessibleName(QStringLiteral("Методические материалы"));
    BitBtn4 = addButton({QStringLiteral("BitBtn4"), QStringLiteral("Просмотр"),
                            QStringLiteral("Загрузить на локальный компьютер выбранный документ")},
        [this] { BitBtn4Click(); });
    start();
}

QString TFormMethod::documentAddress() const
{
    // The folder is joined with "/": a backslash would reach the server
    // percent-encoded and name no file there.  The file's name comes from
    // the database and is encoded as one segment of the address: a blank,
    // '#', '?' or '/' in it names that file, never another address or folder.
    return HttpClient::fileUrl(
        DataMC->hostGlobal, QStringLiteral("MethodologyMaterials/"), list()->text(QStringLiteral("bodyFile")));
}

void TFormMethod::BitBtn4Click()
{
    const Dataset* ds = list();
    if (ds->recordCount() == 0 || ds->eof())
        return;
    // A material recorded without its file (or a list read without the
    // column) has no document to open: the server's folder would open instead.
    const QString file =
        ds->hasField(QStringLiteral("bodyFile")) ? ds->text(QStringLiteral("bodyFile")).trimmed() : QString();
    if (file.isEmpty()) {
        Dialogs::information(QStringLiteral("Для выбранного материала на сервере нет файла."), this);
        return;
    }
    Desktop::open(documentAddress());
}
