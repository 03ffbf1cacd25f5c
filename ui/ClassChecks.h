#pragma once
// The classes of study as check boxes "1" to "11" (CheckBox1 .. CheckBox11) in
// one titled row, GroupBoxClass: the class filter of the rating window and of
// the pair lists.  Only a user's click is announced; ticking boxes from code
// (a regulated group loaded into the filter) announces nothing.
#include <QGroupBox>
#include <QList>

class QButtonGroup;
class QCheckBox;
class QHBoxLayout;

class ClassChecks : public QGroupBox {
    Q_OBJECT
public:
    // `ticked`: the classes ticked at the start.
    ClassChecks(const QString& title, const QList<int>& ticked, QWidget* parent);

    static constexpr int Count = 11;
    // Every class, 1 .. 11 (the pair lists start with all ticked).
    static QList<int> all();
    // The box of class k, 1 .. 11.
    QCheckBox* box(int k) const;
    // The ticked classes, ascending.
    QList<int> classes() const;
    bool anyTicked() const { return !classes().isEmpty(); }
    // Places a control after the boxes, in the same row (a button that applies
    // the filter).
    void addTrailing(QWidget* w);

signals:
    // The user ticked or cleared the box of class k.
    void clicked(int k);

private:
    QButtonGroup* m_group;
    QHBoxLayout* m_row;
};
