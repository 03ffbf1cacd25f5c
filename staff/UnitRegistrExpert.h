#pragma once
// Registration of an expert of the school or the municipal stage with the
// subject areas the expert checks.

#include "staff/RegistrStaff.h"

class QScrollArea;

class TFormRegistrExpert : public RegistrStaffWindow {
    Q_OBJECT
public:
    explicit TFormRegistrExpert(QWidget* parent = nullptr);

    DbLookupCombo* DBLookupComboBox1;   // level = role id 10 or 11
    QScrollArea* ScrollBox1;   // one check box per subject area

    // Rebuilds the subject check boxes from the subjects' list.
    void fillSubject();
    void removeComponent();
    bool checkSubject() const;
    // The ids of the checked subject areas.
    QList<int> checkedSubjects() const;
    bool checkParam() override;
    QStringList recordLines() const override;

protected:
    void registerUser() override;
    void showEvent(QShowEvent* e) override;

private:
    Dataset* m_levels;
    QWidget* m_subjects;
};
