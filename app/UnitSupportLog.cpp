/*
 * Shows the program's support log from SupportLog::read() in a read-only, unwrapped, fixed-width
 * text, with a button that copies the whole log to the clipboard and a label confirming the copy.
 * The constructor builds and wires the widgets and then calls readData(), which needs Memo1 and
 * LabelCopied to exist. readData() can be called again to reload the text. supportLog1Click()
 * opens a fresh dialog modally, so each opening reads the log anew.
 */
#include "app/UnitSupportLog.h"

#include <QClipboard>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>

#include "data/SupportLog.h"
#include "ui/Controls.h"

TFormSupportLog::TFormSupportLog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FormSupportLog"));
    setWindowTitle(QStringLiteral("Журнал работы"));

    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    // Without wrapping, each log line stays one row, and long lines scroll sideways instead.
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo1->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    Memo1->setPlaceholderText(QStringLiteral("Журнал пока пуст"));
    QLabel* caption = Controls::makeLabel(this, QStringLiteral("Label1"),
        QStringLiteral("Журнал работы программы (без личных данных) для службы поддержки:"), Memo1);

    LabelCopied = Controls::makeLabel(this, QStringLiteral("LabelCopied"), QString());
    BitBtnCopy = Controls::makeButton(this, QStringLiteral("BitBtnCopy"), QStringLiteral("Копировать"),
        QStringLiteral("Скопировать весь журнал в буфер обмена, чтобы вставить его в письмо"));
    BitBtnClose = Controls::makeButton(
        this, QStringLiteral("BitBtnClose"), QStringLiteral("Закрыть"), QStringLiteral("Закрыть журнал"));
    BitBtnClose->setDefault(true);
    connect(BitBtnCopy, &QPushButton::clicked, this, [this] { BitBtnCopyClick(); });
    connect(BitBtnClose, &QPushButton::clicked, this, &QDialog::accept);

    QHBoxLayout* buttons = Controls::buttonRow({BitBtnCopy, BitBtnClose});
    // Index 0 puts the confirmation to the left of the buttons, and stretch 1 gives it the spare
    // width so the buttons stay at the right.
    buttons->insertWidget(0, LabelCopied, 1);
    Controls::column(this, {caption, Memo1, buttons});
    resize(900, 520);
    readData();
}

void TFormSupportLog::readData()
{
    Memo1->setPlainText(SupportLog::read());
    // The newest lines are the ones asked about: the view starts at the end.
    Memo1->moveCursor(QTextCursor::End);
    Memo1->verticalScrollBar()->setValue(Memo1->verticalScrollBar()->maximum());
    // Moving the cursor to the end of a long last line can scroll the view sideways, so the view
    // is put back at the left edge.
    Memo1->horizontalScrollBar()->setValue(0);
    // A reload must not keep showing a confirmation for an earlier copy.
    LabelCopied->clear();
}

void TFormSupportLog::BitBtnCopyClick()
{
    // Copies the whole text, whatever the user has selected.
    QGuiApplication::clipboard()->setText(Memo1->toPlainText());
    LabelCopied->setText(QStringLiteral("Журнал скопирован в буфер обмена"));
}

void TFormSupportLog::supportLog1Click(QWidget* parent)
{
    // The dialog lives on the stack: exec() blocks until it closes, and it is destroyed on return.
    TFormSupportLog window(parent);
    window.exec();
}
