#include "works/WorkListWindow.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include "ui/Controls.h"
#include "ui/ProgressLabel.h"

WorkListWindow::WorkListWindow(ListSpec spec, QWidget* parent) : ListWindow(std::move(spec), parent)
{
    Label3 = new QLabel(this);
    Label3->setObjectName(QStringLiteral("Label3"));
    filterRow()->addStretch(1);
    filterRow()->addWidget(Label3);

    ProgressBar2 = new QProgressBar(this);
    ProgressBar2->setObjectName(QStringLiteral("ProgressBar2"));
    ProgressBar2->setTextVisible(false);
    ProgressBar2->setValue(0);
    ProgressBar2->setAccessibleName(QStringLiteral("Файлы"));
    buttonRow()->insertWidget(1, ProgressBar2, 1);

    BitBtnCancel = Controls::makeButton(this, QStringLiteral("BitBtnCancel"), QStringLiteral("Прервать"),
                                        QStringLiteral("Прервать передачу файлов"));
    buttonRow()->insertWidget(2, BitBtnCancel);
    m_runner = new TransferRunner(this, ProgressBar1, ProgressBar2, BitBtnCancel);
}

void WorkListWindow::closeEvent(QCloseEvent* e)
{
    if (m_runner->interceptClose(e))
        return;
    ListWindow::closeEvent(e);
}

namespace Works {
QString pdfFilter()
{
    return QStringLiteral("PDF файлы (*.pdf)");
}
}
