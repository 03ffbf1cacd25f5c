/*
 * Provides the threshold editor above the rating: the prize-winner range, the winner threshold,
 * the apply button and two notice lines. fillWinner loads the stored thresholds, and each text
 * change emits edited. Changing the prize-winner maximum also suggests a winner threshold 0.01
 * above it. typedThresholds, typedSoFar and updatePreview read the three edits in different ways,
 * and checkWinner guards the apply step.
 */
#include "municipal/ThresholdPanel.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <cmath>
#include <limits>

#include "data/Dataset.h"
#include "municipal/UnitPassingScoreEdit.h"
#include "ui/Dialogs.h"

namespace {

const QString kReadOnlyNotice = QStringLiteral(
    "По этой олимпиаде редактирование закрыто администратором, но Вы можете просматривать и экспортировать данные");

}   // namespace

ThresholdPanel::ThresholdPanel(QWidget* parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("PanelWinner"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(255, 253, 208));
    setPalette(pal);
    setFrameShape(QFrame::StyledPanel);
    m_winner = Dataset::fromCatalog(QStringLiteral("EDUratingFinal"), this);

    auto makeEdit = [this](const char* name) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QLatin1String(name));
        e->setMaximumWidth(80);
        // All three edits share this signal, so whatever follows the thresholds is updated on
        // every keystroke.
        connect(e, &QLineEdit::textChanged, this, &ThresholdPanel::edited);
        return e;
    };
    EditWinnerMin = makeEdit("EditWinnerMin");
    EditWinnerMax = makeEdit("EditWinnerMax");
    EditWinner = makeEdit("EditWinner");
    // Connected after the shared edited signal, so typing a maximum also rewrites EditWinner,
    // which emits edited once more.
    connect(EditWinnerMax, &QLineEdit::textChanged, this, &ThresholdPanel::EditWinnerMaxChange);
    const char* captions[4] = {"Призер: от", "до", "Победитель: от", "баллов и больше"};
    QLineEdit* edits[3] = {EditWinnerMin, EditWinnerMax, EditWinner};
    for (int i = 0; i < 4; ++i) {
        LabelWinner[i] = new QLabel(QString::fromUtf8(captions[i]), this);
        LabelWinner[i]->setObjectName(QStringLiteral("LabelWinner%1").arg(i + 1));
        if (i < 3) {
            LabelWinner[i]->setBuddy(edits[i]);
            edits[i]->setAccessibleName(LabelWinner[i]->text());
        }
    }
    BitBtn2 = new QPushButton(QStringLiteral("Применить к рейтингу"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    BitBtn2->setToolTip(QStringLiteral("Изменить статус участников в соответствии с назначенными проходными баллами"));
    Label7 = new QLabel(this);
    Label7->setObjectName(QStringLiteral("Label7"));
    Label7->setStyleSheet(QStringLiteral("color: blue;"));
    Label7->setWordWrap(true);
    LabelPreview = new QLabel(this);
    LabelPreview->setObjectName(QStringLiteral("LabelPreview"));

    auto* grid = new QGridLayout(this);
    for (int i = 0; i < 3; ++i) {
        grid->addWidget(LabelWinner[i], 0, 2 * i);
        grid->addWidget(edits[i], 0, 2 * i + 1);
    }
    grid->addWidget(LabelWinner[3], 0, 6);
    grid->addWidget(BitBtn2, 0, 7);
    grid->setColumnStretch(8, 1);
    grid->addWidget(LabelPreview, 1, 0, 1, 9);
    grid->addWidget(Label7, 2, 0, 1, 9);
}

void ThresholdPanel::fillWinner(int areaID, int olympiadID)
{
    // Closing first lets the new areaID and eduID parameters take effect when the dataset opens.
    m_winner->close();
    m_winner->setParam(QStringLiteral("areaID"), areaID);
    m_winner->setParam(QStringLiteral("eduID"), olympiadID);
    m_winner->open();
    // In this order: the stored winner threshold replaces the suggestion that
    // filling the maximum makes.
    if (m_winner->recordCount() > 0) {
        EditWinnerMin->setText(Scores::text(m_winner->value(0, QStringLiteral("prizeWinnerMin"))));
        EditWinnerMax->setText(Scores::text(m_winner->value(0, QStringLiteral("prizeWinnerMax"))));
        EditWinner->setText(Scores::text(m_winner->value(0, QStringLiteral("Winner"))));
    } else {
        // Clearing the maximum suggests nothing, because EditWinnerMaxChange returns on empty
        // text.
        EditWinnerMin->clear();
        EditWinnerMax->clear();
        EditWinner->clear();
    }
    m_winner->close();
}

void ThresholdPanel::EditWinnerMaxChange()
{
    const QString text = EditWinnerMax->text().trimmed();
    double v = 0;
    // While a number is half typed ("-") there is nothing to suggest yet.
    if (text.isEmpty() || !Scores::parse(text, &v))
        return;
    // Example: a maximum of 24.5 suggests 24.51 as the winner threshold.
    EditWinner->setText(Scores::text(v + 0.01));
}

Thresholds ThresholdPanel::typedThresholds() const
{
    return Thresholds {Scores::toNumber(EditWinnerMin->text()), Scores::toNumber(EditWinnerMax->text()),
        Scores::toNumber(EditWinner->text())};
}

Thresholds ThresholdPanel::typedSoFar() const
{
    auto number = [](const QLineEdit* e) {
        double v = 0;
        // Text that does not parse, or an infinite value, becomes NaN, which the chart treats as
        // not typed.
        return Scores::parse(e->text(), &v) && std::isfinite(v) ? v : std::numeric_limits<double>::quiet_NaN();
    };
    return Thresholds {number(EditWinnerMin), number(EditWinnerMax), number(EditWinner)};
}

bool ThresholdPanel::checkWinner()
{
    const Thresholds t = typedThresholds();
    bool ok = true;
    // Written as !(a > b) so that a comparison involving NaN also fails. Both errors can show, and
    // focus is left on the last edit that failed.
    if (!(t.prizeWinnerMax > t.prizeWinnerMin)) {
        EditWinnerMax->setFocus();
        Dialogs::error(QStringLiteral("Значение \"До\" не может быть меньше или равно значению \"От\""), this);
        ok = false;
    }
    if (!(t.winner > t.prizeWinnerMax)) {
        EditWinner->setFocus();
        Dialogs::error(
            QStringLiteral("Значение \"Победитель От\" не может быть меньше или равно значению \" Призер До\""), this);
        ok = false;
    }
    return ok;
}

void ThresholdPanel::updatePreview(const Dataset& rating)
{
    Thresholds t;
    // The preview needs an open rating and all three values parsed. Otherwise the line is cleared
    // rather than left showing old counts.
    if (!rating.isOpen() || !Scores::parse(EditWinnerMin->text(), &t.prizeWinnerMin)
        || !Scores::parse(EditWinnerMax->text(), &t.prizeWinnerMax) || !Scores::parse(EditWinner->text(), &t.winner)) {
        LabelPreview->clear();
        return;
    }
    const ThresholdPass::Preview p = ThresholdPass::preview(rating, t);
    LabelPreview->setText(QStringLiteral("По этим баллам в списке: победителей %1, призеров %2, участников %3")
                              .arg(p.winners)
                              .arg(p.prizeWinners)
                              .arg(p.participants));
}

void ThresholdPanel::setEditable(bool on)
{
    // The casts give the initializer list one element type.
    for (QWidget* w : {static_cast<QWidget*>(EditWinnerMin), static_cast<QWidget*>(EditWinnerMax),
             static_cast<QWidget*>(EditWinner), static_cast<QWidget*>(BitBtn2)})
        w->setEnabled(on);
    for (QLabel* l : LabelWinner)
        l->setEnabled(on);
    // The read-only notice shows exactly while editing is off.
    Label7->setText(on ? QString() : kReadOnlyNotice);
}
