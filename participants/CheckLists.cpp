/*
 * Builds a titled, scrollable column of check boxes with "select all" and "clear" buttons, and
 * reads the ticked items back as numeric keys. fill() replaces every box and stores each item's
 * key in the box's object name after the texts' prefix; checkedKeys(), getCheckList() and box()
 * recover items from that name. reportFooter() makes a footer with one report export action.
 */
#include "participants/CheckLists.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScrollArea>
#include <QStringList>
#include <QToolButton>
#include <QVBoxLayout>

#include "forms/Guard.h"
#include "ui/Controls.h"
#include "ui/ProgressLabel.h"

// Decimal keys joined by commas without blanks: {7, 5, 3} gives "7,5,3", and an empty list gives
// an empty string.
QString joinKeys(const QList<int>& keys)
{
    QStringList parts;
    for (int k : keys)
        parts << QString::number(k);
    return parts.join(QLatin1Char(','));
}

Footer reportFooter(QWidget* owner, std::function<void()> report)
{
    Footer f(owner);
    f.addExport({QStringLiteral("BitBtn4"), QStringLiteral("Сформировать отчет"),
                    QStringLiteral("Формирование отчета в MS Excel")},
        std::move(report));
    return f;
}

CheckList::CheckList(QWidget* owner, const Texts& texts) : m_texts(texts)
{
    m_frame = new QGroupBox(texts.title, owner);
    m_scroll = new QScrollArea(m_frame);
    m_scroll->setObjectName(texts.scrollName);
    m_scroll->setWidgetResizable(true);
    m_scroll->setAccessibleName(texts.title);
    m_holder = new QWidget;
    m_layout = new QVBoxLayout(m_holder);
    m_layout->setAlignment(Qt::AlignTop);
    m_scroll->setWidget(m_holder);

    const auto makeButton = [&](const QString& name, const QString& text) {
        auto* b = new QToolButton(m_frame);
        b->setObjectName(name);
        b->setText(text);
        b->setToolTip(text);
        return b;
    };
    m_select = makeButton(texts.selectName, QStringLiteral("Выделить все"));
    m_clear = makeButton(texts.clearName, QStringLiteral("Снять выделение"));
    // With m_frame as the context, these connections end when the frame is destroyed.
    QObject::connect(m_select, &QToolButton::clicked, m_frame, [this] { selectCheck(true); });
    QObject::connect(m_clear, &QToolButton::clicked, m_frame, [this] { selectCheck(false); });

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_select);
    buttons->addWidget(m_clear);
    buttons->addStretch(1);
    auto* v = new QVBoxLayout(m_frame);
    v->addWidget(m_scroll, 1);
    v->addLayout(buttons);
}

void CheckList::removeCheck()
{
    // Deleting a box also takes it out of m_layout, so the next fill() starts from an empty
    // column.
    qDeleteAll(m_boxes);
    m_boxes.clear();
}

void CheckList::fill(const QList<Item>& items, bool ticked)
{
    removeCheck();
    for (const Item& it : items) {
        auto* b = new QCheckBox(it.caption, m_holder);
        // checkedKeys() reads the key back as the text after the first '_'. The prefix should
        // therefore hold its only '_' at its end, and the key should be a whole number; otherwise
        // toInt() yields 0.
        b->setObjectName(m_texts.prefix + it.key);
        b->setToolTip(m_texts.hintPrefix + it.caption);
        b->setCursor(Qt::PointingHandCursor);
        b->setChecked(ticked);
        m_layout->addWidget(b);
        m_boxes << b;
    }
}

void CheckList::selectCheck(bool state)
{
    for (QCheckBox* b : m_boxes)
        b->setChecked(state);
}

bool CheckList::choiceCheck() const
{
    for (const QCheckBox* b : m_boxes)
        if (b->isChecked())
            return true;
    return false;
}

QList<int> CheckList::checkedKeys() const
{
    QList<int> keys;
    // Walks from the last box to the first, so keys come in reverse fill() order: ticked boxes 3,
    // 5, 7 give [7, 5, 3].
    for (int i = m_boxes.size() - 1; i >= 0; --i)
        if (m_boxes.at(i)->isChecked())
            keys << m_boxes.at(i)->objectName().section(QLatin1Char('_'), 1).toInt();
    return keys;
}

QString CheckList::getCheckList() const
{
    return joinKeys(checkedKeys());
}

QCheckBox* CheckList::box(const QString& key) const
{
    // Linear search on the full name; returns nullptr when no box has the key, as before any
    // fill().
    for (QCheckBox* b : m_boxes)
        if (b->objectName() == m_texts.prefix + key)
            return b;
    return nullptr;
}
