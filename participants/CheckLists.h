#pragma once
// The lists of check boxes the participant reports filter by: one box per
// choice in a scroll box, named prefix + key, with "Выделить все" and
// "Снять выделение" beside it.
#include <QList>
#include <QPair>
#include <QString>
#include <functional>

#include "forms/Footer.h"

class QCheckBox;
class QGroupBox;
class QScrollArea;
class QToolButton;
class QVBoxLayout;
class QWidget;

// Integer keys joined by "," for an "in (...)" of a statement.
QString joinKeys(const QList<int>& keys);

// The footer of the report windows: "Сформировать отчет" (BitBtn4, report
// guarded) and "&Закрыть" (BitBtn1).
Footer reportFooter(QWidget* owner, std::function<void()> report);

class CheckList {
public:
    struct Item {
        QString key;
        QString caption;
    };
    struct Texts {
        QString title;   // "Олимпиада:"
        QString scrollName;   // "ScrollBox1"
        QString prefix;   // "checkOlymp_"
        QString hintPrefix;   // "Выбрать олимпиаду "
        QString selectName;   // "SpeedButton1"
        QString clearName;   // "SpeedButton2"
    };

    CheckList(QWidget* owner, const Texts& texts);

    // The list's frame: title, scroll box and both buttons.
    QGroupBox* frame() const { return m_frame; }
    QScrollArea* scrollBox() const { return m_scroll; }
    QToolButton* selectAllButton() const { return m_select; }
    QToolButton* clearButton() const { return m_clear; }
    const QList<QCheckBox*>& boxes() const { return m_boxes; }

    // Replaces the boxes (removeCheck, then one box per item).
    void fill(const QList<Item>& items, bool ticked);
    void removeCheck();
    // Ticks or unticks every box.
    void selectCheck(bool state);
    // Whether any box is ticked.
    bool choiceCheck() const;
    // The keys of the ticked boxes, last created first, as integers.
    QList<int> checkedKeys() const;
    // The same joined by ",".
    QString getCheckList() const;
    // The box of a key, or null.
    QCheckBox* box(const QString& key) const;

private:
    Texts m_texts;
    QGroupBox* m_frame;
    QScrollArea* m_scroll;
    QWidget* m_holder;
    QVBoxLayout* m_layout;
    QToolButton* m_select;
    QToolButton* m_clear;
    QList<QCheckBox*> m_boxes;
};
