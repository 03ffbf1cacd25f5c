#pragma once
// A titled group of mutually exclusive choices addressed by index, the way the
// rating window's filters and edit mode are kept.  Only a user's click is
// announced: setting the index from code changes nothing else, so loading a
// regulated group into the filters does not re-read the list once per filter.
#include <QButtonGroup>
#include <QGroupBox>
#include <QRadioButton>
#include <QStringList>

class QGridLayout;

class RadioGroup : public QGroupBox {
    Q_OBJECT
public:
    RadioGroup(const QString& title, const QStringList& items, QWidget* parent = nullptr,
        Qt::Orientation orientation = Qt::Horizontal);

    int itemIndex() const { return m_group->checkedId(); }
    void setItemIndex(int index);
    int count() const { return int(m_group->buttons().size()); }
    QRadioButton* button(int index) const;

    // Lays the items out in `columns` columns, filled top to bottom, column
    // after column (as many rows as the longest column needs).
    void setColumns(int columns);
    int columns() const { return m_columns; }

signals:
    void clicked(int index);

private:
    void place();

    QButtonGroup* m_group;
    QGridLayout* m_grid;
    int m_columns;
};

// The class of study "1" to "11" in four columns, as the pupils' registration
// windows offer it; button ids are the class numbers.
class ClassRadioGroup : public QGroupBox {
public:
    explicit ClassRadioGroup(QWidget* parent);
    int classStudy() const;   // 0 when none is chosen
    void setClassStudy(int classStudy);
    QButtonGroup* buttons() const { return m_group; }

private:
    QButtonGroup* m_group;
};
