/*
 * Shows the announcement in a read-only modal box. Each time the program shows the window,
 * FormShow reads the announcement row, turns its stored colour into the text area's background and
 * its body into bytes, then loads those bytes as RTF or as plain code-page-1251 text. The three
 * static helpers do not depend on the dialog and can be called alone; FormShow chains them in
 * order: colour, then bodyBytes, then loadBody.
 */
#include "account/UnitAnnPrewiew.h"

#include <QApplication>
#include <QPalette>
#include <QPushButton>
#include <QShowEvent>
#include <QTextEdit>
#include <QVBoxLayout>

#include "data/Dataset.h"
#include "export/RtfReader.h"

TFormAnnPrewiew::TFormAnnPrewiew(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FormAnnPrewiew"));
    // The last letter of the first word is a Latin "e", as the caption has always been.
    setWindowTitle(QStringLiteral("Объявлени") + QLatin1Char('e') + QStringLiteral(" в АИС"));
    setModal(true);

    RichEdit1 = new QTextEdit(this);
    RichEdit1->setObjectName(QStringLiteral("RichEdit1"));
    RichEdit1->setReadOnly(true);
    RichEdit1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    RichEdit1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    RichEdit1->setLineWrapMode(QTextEdit::WidgetWidth);
    RichEdit1->setAccessibleName(windowTitle());

    BitBtn1 = new QPushButton(QStringLiteral("OK"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setToolTip(QStringLiteral("Закрыть объявление"));
    BitBtn1->setDefault(true);
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);

    auto* lay = new QVBoxLayout(this);
    lay->addWidget(RichEdit1, 1);
    lay->addWidget(BitBtn1, 0, Qt::AlignHCenter);
    resize(640, 480);
}

// Spontaneous show events come from the window system, for example when a minimised window is
// restored. Only a show the program asks for (show or exec) reloads the announcement, so the text
// is read afresh each time the window opens but not on every restore.
void TFormAnnPrewiew::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (!e->spontaneous())
        FormShow();
}

void TFormAnnPrewiew::FormShow()
{
    Dataset* adv = Dataset::fromCatalog(QStringLiteral("GETadv"), this);
    adv->open();
    adv->first();
    QColor background = QColor(Qt::white);
    QString body;
    // With no row, the background stays white and the body stays empty.
    if (!adv->eof()) {
        background = colorFromWindows(adv->value(QStringLiteral("ColorCanvas")).toLongLong());
        body = adv->text(QStringLiteral("BodyAdv"));
    }
    adv->close();
    delete adv;

    QPalette pal = RichEdit1->palette();
    pal.setColor(QPalette::Base, background);
    RichEdit1->setPalette(pal);
    loadBody(RichEdit1, bodyBytes(body));
}

QColor TFormAnnPrewiew::colorFromWindows(qint64 value)
{
    // Only the low 32 bits count. Example: 0x00336699 gives red 0x99, green 0x66 and blue 0x33.
    // 0xFF00000F has 0xFF in the high byte, so it is system colour 15, the palette's button
    // colour.
    const quint32 v = quint32(value);
    if ((v >> 24) == 0xFF) {
        // A system colour by its index: the few a form's background is ever
        // given, taken from the desktop's palette.
        const QPalette pal = QApplication::palette();
        switch (v & 0xFF) {
        case 4: return pal.color(QPalette::Window);   // menu
        case 5: return pal.color(QPalette::Base);   // window
        case 8: return pal.color(QPalette::Text);   // window text
        case 13: return pal.color(QPalette::Highlight);
        case 15: return pal.color(QPalette::Button);   // button face
        case 24: return pal.color(QPalette::ToolTipBase);   // info background
        default: return pal.color(QPalette::Base);
        }
    }
    return QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF));
}

// Example: the character U+00E9 becomes byte 0xE9. A character above U+00FF loses its high byte,
// so U+0401 becomes 0x01.
QByteArray TFormAnnPrewiew::bodyBytes(const QString& body)
{
    QByteArray bytes(body.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < body.size(); ++i)
        bytes[i] = char(body.at(i).unicode() & 0xFF);
    return bytes;
}

void TFormAnnPrewiew::loadBody(QTextEdit* edit, const QByteArray& bytes)
{
    if (RtfReader::isRtf(bytes))
        RtfReader::read(bytes, edit->document());
    else
        // Plain 8-bit text is read the way a Russian desktop reads it: code page 1251.
        edit->setPlainText(RtfReader::decode(bytes, 1251));
}
