/*
 * Holds the score rules shared by the passing-score dialog and the table editing: text in the
 * user's locale and the order minimum < maximum < winner. ScoreDelegate turns a typed cell into a
 * number and hands it to its commit callback. Typing that is not a number is thrown as AppError
 * and handled by Guard::run. TFormPassingScoreEdit checks its three fields only when closed with
 * "Применить". After an accepted close, minValue, maxValue and winnerValue hold the checked
 * numbers.
 */
#include "municipal/UnitPassingScoreEdit.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>

#include "data/Errors.h"
#include "forms/Guard.h"
#include "ui/Controls.h"
#include "ui/Dialogs.h"

namespace Scores {

QString text(double v)
{
    QLocale loc;
    loc.setNumberOptions(QLocale::OmitGroupSeparator);
    // Uses 15 significant digits with 'g'. A sum such as max + 0.01 then prints as the short
    // decimal, without binary rounding noise, and whole scores print without a trailing ",0".
    return loc.toString(v, 'g', 15);
}

QString text(const QVariant& stored)
{
    // A NULL score becomes an empty string, not the text of 0.
    return stored.isNull() ? QString() : text(stored.toDouble());
}

// Uses the default locale, so the decimal separator is the user's, and the surrounding spaces are
// trimmed first. out may be null when only validity is wanted, and it is left untouched on
// failure.
bool parse(const QString& t, double* out)
{
    bool ok = false;
    QLocale loc;
    const double v = loc.toDouble(t.trimmed(), &ok);
    if (ok && out)
        *out = v;
    return ok;
}

double toNumber(const QString& t)
{
    double v = 0;
    if (!parse(t, &v))
        throw AppError(QStringLiteral("\"%1\" не является числом").arg(t));
    return v;
}

bool checkOrder(double min, double max, double winner, QWidget* parent, const std::function<void(int)>& failedField)
{
    bool ok = true;
    // Both comparisons are strict and written negated, so equal values fail. For example, min 10
    // with max 10 is refused.
    if (!(max > min)) {
        if (failedField)
            failedField(0);
        Dialogs::error(
            QStringLiteral("Минимальный проходной балл призера не может быть больше или равным максимальному.\n\r"
                           "Уменьшите минимальный балл или увеличьте максимальный балл призера"),
            parent);
        ok = false;
    }
    // This runs even when the first check failed. Min 10, max 10 and winner 5 give two error
    // boxes, and focus ends on the winner field because it is reported last.
    if (!(winner > max)) {
        if (failedField)
            failedField(2);
        Dialogs::error(
            QStringLiteral(
                "Максимальный проходной балл призера не может быть больше или равным проходному победителя.\n\r"
                "Уменьшите максимальный балл призера или увеличьте проходной балл победителя"),
            parent);
        ok = false;
    }
    return ok;
}

}   // namespace Scores

// ---------------------------------------------------------------- delegate

QWidget* ScoreDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const
{
    auto* e = new QLineEdit(parent);
    // Frameless so the line edit sits flush inside the grid cell.
    e->setFrame(false);
    return e;
}

void ScoreDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    // Starts from the displayed text, which is the same text setModelData compares against.
    static_cast<QLineEdit*>(editor)->setText(index.data(Qt::DisplayRole).toString());
}

void ScoreDelegate::setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const
{
    const QString t = static_cast<QLineEdit*>(editor)->text().trimmed();
    // If the text is unchanged, nothing is committed, so opening a cell and leaving it does not
    // run the order check or post again.
    if (t == index.data(Qt::DisplayRole).toString())
        return;
    // Called from the view's own signal frames: nothing may escape from here.
    Guard::run(qobject_cast<QWidget*>(parent()), [&] { m_commit(index, Scores::toNumber(t)); });
}

// ---------------------------------------------------------------- dialog

TFormPassingScoreEdit::TFormPassingScoreEdit(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FormPassingScoreEdit"));
    setWindowTitle(QStringLiteral("Изменение проходных баллов по общеобразовательным мероприятиям"));

    Panel2 = Controls::makeLabel(this, QStringLiteral("Panel2"), QString());
    Panel2->setAlignment(Qt::AlignCenter);
    Panel2->setAutoFillBackground(true);
    Panel2->setStyleSheet(
        QStringLiteral("background-color: rgb(0,0,160); color: white; font-weight: bold; padding: 6px;"));

    EditprizeWinnerMin = Controls::makeEdit(this, QStringLiteral("EditprizeWinnerMin"), Controls::kAnyLength,
        QStringLiteral("Минимальный проходной балл для призера (не должен быть больше максимального)"),
        QStringLiteral("Мин балл"));
    EditprizeWinnerMax = Controls::makeEdit(this, QStringLiteral("EditprizeWinnerMax"), Controls::kAnyLength,
        QStringLiteral("Максимальный проходной балл для призера (не должен быть больше балаа победителя"),
        QStringLiteral("Макс балл"));
    EditWinner = Controls::makeEdit(this, QStringLiteral("EditWinner"), Controls::kAnyLength,
        QStringLiteral("Минимальный проходной балл для победителя"), QStringLiteral("Победитель"));
    // Each edit of the maximum proposes a winner score, so BitBtn3Click fills the maximum before
    // the winner.
    connect(EditprizeWinnerMax, &QLineEdit::textChanged, this, [this] { EditprizeWinnerMaxChange(); });

    QHBoxLayout* buttons = Controls::addOkCancel(this, BitBtn1,
        {QStringLiteral("BitBtn1"), QStringLiteral("Применить"), QStringLiteral("Внести изменения в БД")}, BitBtn2,
        {QStringLiteral("BitBtn2"), QStringLiteral("Отмена"), QStringLiteral("Отмена всех изменений и закрытие окна")});
    QFormLayout* form = Controls::formLayout({
        {QStringLiteral("Label1"), QStringLiteral("Минимальный балл для призера:"), EditprizeWinnerMin},
        {QStringLiteral("Label2"), QStringLiteral("Максимальный балл для призера"), EditprizeWinnerMax},
        {QStringLiteral("Label3"), QStringLiteral("Проходной балл для победителя (от и более):"), EditWinner},
    });
    Controls::column(this, {Panel2, form, buttons});
    Controls::focusOnShow(this, EditprizeWinnerMin);
}

TFormPassingScoreEdit::~TFormPassingScoreEdit() = default;

void TFormPassingScoreEdit::EditprizeWinnerMaxChange()
{
    // Only a number gives a suggestion; a half-typed or cleared maximum leaves the winner score alone.
    double max = 0;
    if (Scores::parse(EditprizeWinnerMax->text(), &max))
        EditWinner->setText(Scores::text(max + 0.01));
}

bool TFormPassingScoreEdit::checkParam()
{
    // toNumber throws on the first field that is not a number, before checkOrder runs. done
    // catches this through Guard::run.
    const double min = Scores::toNumber(EditprizeWinnerMin->text());
    const double max = Scores::toNumber(EditprizeWinnerMax->text());
    const double winner = Scores::toNumber(EditWinner->text());
    const bool ok = Scores::checkOrder(
        min, max, winner, this, [this](int field) { (field == 0 ? EditprizeWinnerMin : EditWinner)->setFocus(); });
    if (ok) {
        // The members change only on success, so a failed check leaves the previous values in
        // place.
        m_min = min;
        m_max = max;
        m_winner = winner;
    }
    return ok;
}

void TFormPassingScoreEdit::done(int r)
{
    // Only an accepted close is checked, so "Отмена" and closing the window always go through.
    if (r == QDialog::Accepted) {
        bool ok = false;
        // A score that is not a number is told like any error; the dialog stays open.
        Guard::run(this, [&] { ok = checkParam(); });
        if (!ok)
            return;
    }
    QDialog::done(r);
}
