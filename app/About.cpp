#include "app/About.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TAboutBox::TAboutBox(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("AboutBox"));
    setWindowTitle(QStringLiteral("О программе"));
    auto* lay = new QVBoxLayout(this);
    auto* product =
        new QLabel(QStringLiteral("Velmora — автоматизированное рабочее место муниципального координатора"), this);
    product->setObjectName(QStringLiteral("ProductName"));
    // Wrapping lets the long product name fold onto several lines instead of widening the box.
    product->setWordWrap(true);
    // The box shows fixed text; the update check reads the program's own version.
    auto* version = new QLabel(QStringLiteral("Версия 5.0"), this);
    version->setObjectName(QStringLiteral("Version"));
    auto* copyright = new QLabel(QStringLiteral("Образовательный центр \"Тавелин\""), this);
    copyright->setObjectName(QStringLiteral("Copyright"));
    auto* ok = new QPushButton(QStringLiteral("Закрыть"), this);
    ok->setObjectName(QStringLiteral("OKButton"));
    ok->setToolTip(QStringLiteral("Закрыть окно \"O программе\""));
    // As the default button it also answers Enter, so the box closes from the keyboard.
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    lay->addWidget(product);
    lay->addWidget(version);
    lay->addWidget(copyright);
    lay->addWidget(ok, 0, Qt::AlignRight);
    // Caps how narrow the box can get, so the wrapped product name stays readable.
    setMinimumWidth(360);
}
